// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

struct pg_conn;

namespace velorin::db {

// Waits, without ever blocking the event loop, until a server can be reached again: every
// interval it starts a connection of its own and follows it through libpq's non-blocking
// steps; the first that succeeds is closed again and reported. A lost connection is then made
// again by its owner, which knows the server is there, so that making it costs no wait.
class PgReconnector : public QObject
{
    Q_OBJECT
public:
    explicit PgReconnector(QString connectionString, QObject* parent = nullptr);
    ~PgReconnector() override;

    void start(int intervalMs = 1000);
    void stop();
    bool active() const { return m_timer.isActive() || m_attempt; }

Q_SIGNALS:
    void reachable();

private:
    void attempt();
    void poll();
    void watch(bool forWriting);
    void endAttempt();

    QString m_connectionString;
    QTimer m_timer;
    pg_conn* m_attempt = nullptr;
    QPointer<QSocketNotifier> m_notifier;
};

} // namespace velorin::db
