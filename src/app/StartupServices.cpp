// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "StartupServices.h"

#include "RuntimeFolder.h"
#include "widgets/core/TApplication.h"

#include <QFile>
#include <QLocalSocket>
#include <QMessageBox>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin::app {

void StartupServices::showMessage(const QString& text, const QString& caption)
{
    // The box lives on the stack, so exec() runs its own event loop and this call returns only
    // once the box is closed.
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok);
    box.exec();
}

namespace {

// How long the broadcast waits on each step of talking to the running instance.
constexpr int kSocketWaitMs = 1000;

// True when `path` is a socket of this user's own.
bool isOwnSocket(const QString& path)
{
    // lstat rather than stat, so a symbolic link at the address is judged as itself and fails the
    // socket test instead of being followed; the zeroed struct is never read when the call fails.
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == ::getuid();
}

} // namespace

QString StartupServices::broadcastAddress(const RuntimeFolder& folder)
{
    return folder.filePath(QStringLiteral("velorin-broadcast"));
}

void StartupServices::broadcast(const QString& message, int wParam, int lParam)
{
    const RuntimeFolder folder = RuntimeFolder::locate();
    const QString address = broadcastAddress(folder);
    // An unusable folder, a missing path, or a socket owned by another user ends the broadcast
    // with nothing sent and nothing reported.
    if (!folder.usable() || !isOwnSocket(address))
        return;
    QLocalSocket socket;
    socket.connectToServer(address, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kSocketWaitMs))
        return;
    // Three newline-ended lines in UTF-8: the message, then wParam and lParam in decimal, e.g.
    // ("show", 1, 0) gives "show\n1\n0\n".
    socket.write(QStringLiteral("%1\n%2\n%3\n").arg(message).arg(wParam).arg(lParam).toUtf8());
    socket.waitForBytesWritten(kSocketWaitMs);
    socket.disconnectFromServer();
    // Waits only while still connected, since disconnectFromServer can close the socket at once
    // when nothing is pending.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSocketWaitMs);
}

void StartupServices::reportError(const QString& message)
{
    // With no application object the message is dropped.
    if (const auto* app = widgets::TApplication::instance())
        app->showError(message);
}

void StartupServices::broadcastReceived(const QString&, int, int) {}

} // namespace velorin::app
