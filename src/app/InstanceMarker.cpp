// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "InstanceMarker.h"

#include "RuntimeFolder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velorin::app {

InstanceMarker::InstanceMarker(const RuntimeFolder& folder, const QString& name)
    : m_path(folder.filePath(name))
{
    // An unusable folder leaves m_fd at -1 and alreadyExists false, so the start proceeds as a
    // first instance.
    if (!folder.usable()) {
        m_error = folder.error();
        return;
    }
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // LOCK_NB makes a second start fail at once with EWOULDBLOCK instead of waiting. The lock
    // lasts until the destructor closes m_fd.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_alreadyExists = errno == EWOULDBLOCK;
        if (!m_alreadyExists)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
}

InstanceMarker::~InstanceMarker()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace velorin::app
