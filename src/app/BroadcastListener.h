// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QLocalServer>
#include <QObject>

namespace velorin::app {

class RuntimeFolder;

// Receives the broadcasts of later starts. Nothing reacts to them: each message is read
// and let pass. It listens only in a folder that can be trusted.
class BroadcastListener : public QObject
{
    Q_OBJECT
public:
    explicit BroadcastListener(const RuntimeFolder& folder, QObject* parent = nullptr);

    // Empty while listening or when the folder was not to be used; otherwise why the
    // socket could not be made.
    const QString& error() const { return m_error; }

Q_SIGNALS:
    void received(const QString& message, int wParam, int lParam);

private:
    void accept();
    QLocalServer m_server;
    QString m_error;
};

} // namespace velorin::app
