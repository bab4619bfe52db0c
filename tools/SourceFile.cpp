// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SourceFile.h"

#include "ToolError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin::tools {

namespace {

// Turns an errno value into the system's message text, decoded from the local 8-bit encoding, for
// the messages carried by ToolError.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Names what a path is when it is not a regular file; modes that none of the tests match fall to
// the last answer.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("of an unknown kind");
}

} // namespace

SourceFile::SourceFile(const QString& path) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come.
    m_descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_descriptor < 0) {
        // Since fail is [[noreturn]], the general message below is reached only for errors other
        // than ENOENT.
        if (errno == ENOENT)
            fail(QStringLiteral("no such file"));
        fail(QStringLiteral("cannot be read: %1").arg(systemError(errno)));
    }
    struct stat info = {};
    if (fstat(m_descriptor, &info) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(m_descriptor);
        fail(QStringLiteral("cannot be read: %1").arg(systemError(error)));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(m_descriptor);
        fail(QStringLiteral("not a regular file (%1)").arg(kindOf(info.st_mode)));
    }
    // The file is known to be regular by now, so the descriptor is made blocking again for the
    // preads that follow.
    fcntl(m_descriptor, F_SETFL, fcntl(m_descriptor, F_GETFL) & ~O_NONBLOCK);
    // The size is taken once, here: read and map never go past it, even if the file grows later.
    // Device and inode let isSameFile recognise this file under another path.
    m_size = qint64(info.st_size);
    m_device = info.st_dev;
    m_inode = info.st_ino;
}

SourceFile::~SourceFile()
{
    // m_size is the length the mapping was made with, so this unmaps all of it.
    if (m_mapped)
        munmap(m_mapped, std::size_t(m_size));
    ::close(m_descriptor);
}

void SourceFile::fail(const QString& what) const
{
    throw ToolError(QStringLiteral("%1: %2").arg(m_path, what));
}

QByteArray SourceFile::read(qint64 offset, qint64 length) const
{
    // The tests avoid sums that could overflow: length is compared with m_size - offset. With a
    // size of 100, offset 90 and length 20, 20 > 10 fails.
    if (offset < 0 || length < 0 || offset > m_size || length > m_size - offset)
        fail(QStringLiteral("bytes %1 to %2 lie beyond its end (%3 bytes)")
                 .arg(offset)
                 .arg(offset + length)
                 .arg(m_size));
    QByteArray data(qsizetype(length), Qt::Uninitialized);
    qint64 done = 0;
    // pread may return fewer bytes than asked, so the loop resumes where it stopped and retries
    // after EINTR. Zero bytes means the file shrank after it was opened.
    while (done < length) {
        const ssize_t got =
            pread(m_descriptor, data.data() + done, std::size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(QStringLiteral("cannot be read: %1").arg(systemError(errno)));
        if (got == 0)
            fail(QStringLiteral("it was cut short while being read"));
        done += got;
    }
    return data;
}

QByteArrayView SourceFile::map()
{
    // mmap does not accept a zero length, so an empty file gives an empty view without a mapping.
    if (m_size == 0)
        return {};
    // The mapping is made on the first call and reused by later ones; the destructor unmaps it.
    if (!m_mapped) {
        void* mapped = mmap(nullptr, std::size_t(m_size), PROT_READ, MAP_PRIVATE, m_descriptor, 0);
        if (mapped == MAP_FAILED)
            fail(QStringLiteral("cannot be read: %1").arg(systemError(errno)));
        m_mapped = mapped;
    }
    return QByteArrayView(static_cast<const char*>(m_mapped), qsizetype(m_size));
}

bool SourceFile::isSameFile(const QString& path) const
{
    struct stat info = {};
    // stat follows symbolic links, so a link to this file matches; a path that cannot be stat'ed
    // gives false.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_dev == m_device &&
           info.st_ino == m_inode;
}

void SourceFile::refuseAsTarget(const QString& tablePath, std::initializer_list<const SourceFile*> sources)
{
    // Installing a table removes the journals of the one it replaces.
    const QStringList replaced{tablePath, tablePath + QStringLiteral("-journal"),
                               tablePath + QStringLiteral("-wal"), tablePath + QStringLiteral("-shm")};
    for (const SourceFile* source : sources) {
        // Null entries are skipped, so a caller can pass a source it may not have, such as an
        // absent .syn file.
        if (!source)
            continue;
        for (const QString& path : replaced)
            if (source->isSameFile(path))
                throw ToolError(
                    QStringLiteral("%1: the table would replace its own source %2; write it to another file")
                        .arg(tablePath, source->path()));
    }
}

} // namespace velorin::tools
