// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>

namespace velorin::db {

class PgConnection;

// Delivers the notifications (NOTIFY) a connection receives, as they arrive: it watches
// the connection's socket from the event loop, so nothing polls. Statements run on the same
// connection may take notifications in with their answers; deliverQueued() hands those on.
class PgListener : public QObject
{
    Q_OBJECT
public:
    explicit PgListener(PgConnection& connection, QObject* parent = nullptr);

    // LISTEN on a channel; false when the server refuses. Registrations end with the session,
    // so call it again after a reconnection.
    bool listen(const QString& channel);
    // Watches the connection's current socket (a reconnection opens a new one).
    void rearm();
    // Emits notified() for each notification already received.
    void deliverQueued();

Q_SIGNALS:
    // senderPid is the server process of the connection that sent it: the own connection's
    // is PgConnection::backendPid().
    void notified(const QString& channel, const QString& payload, int senderPid);
    // The connection broke while nothing was being sent on it.
    void connectionLost();

private:
    void readSocket();

    PgConnection& m_connection;
    QPointer<QSocketNotifier> m_notifier;
};

} // namespace velorin::db
