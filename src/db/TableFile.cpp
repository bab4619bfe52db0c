// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TableFile.h"

#include "TableStorage.h"
#include "runtime/EDatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace velorin::db {

namespace {

// This is the kind of file, judged from its opening bytes; Missing also covers a file that exists
// but cannot be opened.
enum class FileFormat
{
    Missing,
    SQLite,
    Paradox,
    Unknown
};

// The two bytes are read little-endian: bytes 0x34, 0x12 give 0x1234.
quint16 le16(const unsigned char* p)
{
    return quint16(p[0] | (p[1] << 8));
}

// Paradox tables start with record size, header size, file type and table size settings
// whose values lie in narrow ranges; a file that fits all of them is taken for one.
bool looksLikeParadox(const QByteArray& head, qint64 fileSize)
{
    // The header must be at least 0x58 bytes. The fields read here lie inside that length, version
    // at 0x39 among them, and a header size below 0x58 is refused anyway.
    if (head.size() < 0x58)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    const quint16 recordSize = le16(p);
    const quint16 headerSize = le16(p + 2);
    const unsigned fileType = p[4];
    const unsigned maxTableSize = p[5];
    const unsigned version = p[0x39];
    const bool sizeOk = maxTableSize == 1 || maxTableSize == 2 || maxTableSize == 3 || maxTableSize == 4 ||
                        maxTableSize == 8 || maxTableSize == 16 || maxTableSize == 32;
    // The header size must be a multiple of 0x800 and no larger than the file. For a 4096-byte
    // file, 0x800 passes, while 0x900 and 0x1000 beyond a 2048-byte file fail.
    return recordSize > 0 && headerSize >= 0x58 && headerSize % 0x800 == 0 && headerSize <= fileSize &&
           fileType <= 8 && sizeOk && version >= 3 && version <= 12;
}

FileFormat formatOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileFormat::Missing;
    // The SQLite test compares 16 bytes, because the literal keeps its trailing NUL.
    const QByteArray head = file.read(0x80);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileFormat::SQLite;
    if (looksLikeParadox(head, file.size()))
        return FileFormat::Paradox;
    return FileFormat::Unknown;
}

QString networkFileSystemOfFolder(const QString& folder)
{
    struct statfs status = {};
    // When statfs fails the folder is treated as local, with an empty name.
    if (::statfs(QFile::encodeName(folder).constData(), &status) != 0)
        return {};
    return TableFile::networkFileSystemOfType(qint64(status.f_type));
}

} // namespace

QString TableFile::networkFileSystemOfType(qint64 type)
{
    // The kernel's magic numbers (linux/magic.h); f_type is signed on some architectures.
    switch (quint32(type)) {
    case 0x6969:
        return QStringLiteral("NFS");
    case 0xFF534D42:
        return QStringLiteral("CIFS");
    case 0xFE534D42:
    case 0x517B:
        return QStringLiteral("SMB");
    default:
        return {};
    }
}

TableFile TableFile::find(const QString& folder, const StorageRequest& request)
{
    const QString& context = request.context;
    const QString& tableName = request.tableName;
    const QFileInfo folderInfo(folder);
    // Checks run in a fixed order: the folder exists and is a folder, then it can be searched,
    // then the name, the file, its readability, and finally its format. The first failure names
    // its own reason.
    if (folderInfo.exists() && !folderInfo.isDir())
        TableStorage::failOpen(context,
                               QStringLiteral("the alias's path '%1' is a file, not a folder").arg(folder));
    if (!folderInfo.isDir())
        TableStorage::failOpen(context, QStringLiteral("the alias's folder '%1' does not exist").arg(folder));
    const QByteArray folderName = QFile::encodeName(folder);
    // Only EACCES stops here; access failing for another reason lets the later checks report it.
    if (access(folderName.constData(), X_OK) != 0 && errno == EACCES)
        TableStorage::failOpen(context,
                               QStringLiteral("permission denied for the alias's folder '%1'").arg(folder));
    // A slash, ".", or ".." would lead outside the alias's folder, so the name must name a file
    // directly in it.
    if (tableName.contains(QLatin1Char('/')) || tableName == QLatin1String("..") ||
        tableName == QLatin1String("."))
        TableStorage::failOpen(context, QStringLiteral("a table name names a file in the alias's folder"));
    TableFile file;
    file.m_path = QDir(folder).filePath(tableName);
    const QFileInfo info(file.m_path);
    if (!info.exists())
        TableStorage::failOpen(context,
                               QStringLiteral("there is no file '%1' in '%2'").arg(tableName, folder));
    if (!info.isFile())
        TableStorage::failOpen(context, QStringLiteral("'%1' is not a file").arg(file.m_path));
    const QByteArray fileName = QFile::encodeName(file.m_path);
    if (access(fileName.constData(), R_OK) != 0 && errno == EACCES)
        TableStorage::failOpen(context,
                               QStringLiteral("permission denied for the file '%1'").arg(file.m_path));
    switch (formatOf(file.m_path)) {
    case FileFormat::Missing:
        TableStorage::failOpen(context, QStringLiteral("the file '%1' cannot be read").arg(file.m_path));
    case FileFormat::Paradox:
        // The import command gets " --index NAME" only when indexForImport is set.
        throw EDatabaseError(
            QStringLiteral("Cannot open %1: it is a Paradox table, which this program reads only after "
                           "conversion; convert it with 'velorin-db import-paradox %2 DIR/%3%4' and lead the "
                           "alias '%5' to DIR")
                .arg(request.context, file.m_path, tableName,
                     request.indexForImport.isEmpty() ? QString()
                                                      : QStringLiteral(" --index ") + request.indexForImport,
                     request.alias));
    case FileFormat::Unknown:
        TableStorage::failOpen(context, QStringLiteral("the file '%1' is not a table").arg(file.m_path));
    case FileFormat::SQLite:
        break;
    }
    // The identity found now is the reference that changeSinceFound compares against.
    file.m_identity = identityOf(file.m_path);
    // The -wal and -shm companions start with no identity; noteJournal records them once they
    // exist.
    file.m_journal = {Companion{file.m_path + QStringLiteral("-wal"), std::nullopt},
                      Companion{file.m_path + QStringLiteral("-shm"), std::nullopt}};
    // Writing needs write access to the file and write plus search access to the folder, where
    // SQLite creates its -wal and -shm files.
    file.m_writable =
        access(fileName.constData(), W_OK) == 0 && access(folderName.constData(), W_OK | X_OK) == 0;
    file.m_networkFileSystem =
        request.networkFileSystemOf ? request.networkFileSystemOf(folder) : networkFileSystemOfFolder(folder);
    return file;
}

QString TableFile::stem() const
{
    // completeBaseName drops only the last suffix: "parts.db" gives "parts", and "a.b.db" gives
    // "a.b".
    return QFileInfo(m_path).completeBaseName();
}

std::optional<TableFile::Identity> TableFile::identityOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Device and inode together identify a file, so a file renamed over the path gets a different
    // identity even under the same name.
    return Identity{quint64(status.st_dev), quint64(status.st_ino)};
}

QString TableFile::changeSinceFound() const
{
    const std::optional<Identity> now = identityOf(m_path);
    // A missing identity, either now or from when the file was found, counts as removal.
    if (!now || !m_identity)
        return QStringLiteral("its file '%1' was removed while the table was open").arg(m_path);
    if (!(*now == *m_identity))
        return QStringLiteral("its file '%1' was replaced while the table was open").arg(m_path);
    return {};
}

void TableFile::noteJournal()
{
    for (Companion& companion : m_journal) {
        // Only companions not yet noted are filled in, so the first identity seen stays the
        // reference.
        if (!companion.identity)
            companion.identity = identityOf(companion.path);
    }
}

QString TableFile::journalChangeSinceNoted() const
{
    for (const Companion& companion : m_journal) {
        // A companion never noted is not checked, because there is nothing to compare it with.
        if (!companion.identity)
            continue;
        const std::optional<Identity> now = identityOf(companion.path);
        if (!now)
            return QStringLiteral("its journal '%1' was removed while the table was open")
                .arg(companion.path);
        if (!(*now == *companion.identity))
            return QStringLiteral("its journal '%1' was replaced while the table was open")
                .arg(companion.path);
    }
    return {};
}

void TableFile::removeOwnJournal() const
{
    for (const Companion& companion : m_journal) {
        // A companion is unlinked only while it is still the file that was noted; a journal
        // replaced by another file is left alone.
        if (companion.identity && identityOf(companion.path) == companion.identity)
            ::unlink(QFile::encodeName(companion.path).constData());
    }
}

} // namespace velorin::db
