// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgListener.h"

#include "PgConnection.h"

namespace velorin::db {

PgListener::PgListener(PgConnection& connection, QObject* parent) : QObject(parent), m_connection(connection)
{
    rearm();
}

bool PgListener::listen(const QString& channel)
{
    return m_connection.exec(QStringLiteral("LISTEN %1").arg(PgConnection::quoted(channel))).ok();
}

void PgListener::rearm()
{
    // Deleted later: rearm() may run from a slot of the old notifier's own signal.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
    }
    const int socket = m_connection.socket();
    if (socket < 0)
        return;
    m_notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PgListener::readSocket);
}

void PgListener::readSocket()
{
    if (!m_connection.consumeInput() || m_connection.isBroken()) {
        // A closed socket stays readable: stop watching it until the next reconnection.
        m_notifier->setEnabled(false);
        Q_EMIT connectionLost();
        return;
    }
    deliverQueued();
}

void PgListener::deliverQueued()
{
    for (const auto& notification : m_connection.takeNotifications())
        Q_EMIT notified(notification.channel, notification.payload, notification.senderPid);
}

} // namespace velorin::db
