// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "BroadcastListener.h"

#include "RuntimeFolder.h"
#include "StartupServices.h"

#include <QLocalSocket>
#include <memory>

namespace velorin::app {

BroadcastListener::BroadcastListener(const RuntimeFolder& folder, QObject* parent) : QObject(parent)
{
    if (!folder.usable())
        return;
    const QString address = StartupServices::broadcastAddress(folder);
    // The marker guarantees one first instance, so a leftover socket file is stale.
    QLocalServer::removeServer(address);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(address)) {
        m_error = QStringLiteral("the socket %1 cannot be made (%2)").arg(address, m_server.errorString());
        return;
    }
    connect(&m_server, &QLocalServer::newConnection, this, &BroadcastListener::accept);
}

void BroadcastListener::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Each message is three lines: its name and its two parameters.
        auto pending = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, pending] {
            *pending += socket->readAll();
            while (pending->count('\n') >= 3) {
                const QList<QByteArray> lines = pending->split('\n');
                pending->remove(0, lines[0].size() + lines[1].size() + lines[2].size() + 3);
                Q_EMIT received(QString::fromUtf8(lines[0]), lines[1].toInt(), lines[2].toInt());
            }
        });
    }
}

} // namespace velorin::app
