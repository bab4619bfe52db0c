// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "StartupServices.h"

#include "InstanceMarker.h"
#include "widgets/core/TApplication.h"

#include <QLocalSocket>
#include <QMessageBox>

namespace velorin::app {

void StartupServices::showMessage(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
    box.exec();
}

namespace {

// How long the broadcast waits on each step of talking to the running instance.
constexpr int kSocketWaitMs = 1000;

} // namespace

QString StartupServices::broadcastAddress()
{
    return InstanceMarker::markerPath(QStringLiteral("velorin-broadcast"));
}

void StartupServices::broadcast(const QString& message, int wParam, int lParam)
{
    QLocalSocket socket;
    socket.connectToServer(broadcastAddress(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(kSocketWaitMs))
        return;
    socket.write(QStringLiteral("%1\n%2\n%3\n").arg(message).arg(wParam).arg(lParam).toUtf8());
    socket.waitForBytesWritten(kSocketWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSocketWaitMs);
}

void StartupServices::reportError(const QString& message)
{
    if (const auto* app = widgets::TApplication::instance())
        app->showError(message);
}

void StartupServices::broadcastReceived(const QString&, int, int) {}

} // namespace velorin::app
