// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin::app {

namespace {

// Why `path` may not hold the marker and the socket; empty when it may.
QString untrusted(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // EEXIST is accepted because the folder may already exist, whether from an earlier run or made
    // by someone else; the checks below decide whether it can be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat st = {};
    // lstat does not follow a link, so a link is rejected even when it points to a suitable
    // folder.
    if (::lstat(name.constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != ::getuid())
        return QStringLiteral("it belongs to another user");
    // Any group or other bit fails the folder. For example, mode 0755 gives the message "mode
    // 0755".
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("other users may enter it: mode %1")
            .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

} // namespace

RuntimeFolder RuntimeFolder::locate()
{
    RuntimeFolder folder;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // $XDG_RUNTIME_DIR is used without these checks, and m_error stays empty, so the folder counts
    // as usable.
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        folder.m_path = runtime;
        return folder;
    }
    // For uid 1000 with /tmp as the temporary folder, this gives /tmp/velorin-1000.
    folder.m_path = QDir::tempPath() + QStringLiteral("/velorin-%1").arg(::getuid());
    folder.m_error = untrusted(folder.m_path);
    return folder;
}

} // namespace velorin::app
