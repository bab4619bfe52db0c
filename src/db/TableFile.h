// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace velorin::db {

struct StorageRequest;

// The file that holds a table in its alias's folder: found, checked to be a SQLite table
// this process may read, and remembered by device and inode so that a file replaced or
// removed while the table is open is noticed.
class TableFile
{
public:
    // Finds the request's table in `folder`. EDatabaseError "Cannot open <table>: <reason>"
    // for a missing or unusable folder, a missing or unreadable file, a Paradox table (with
    // the command that converts it) and a file that is no table.
    static TableFile find(const QString& folder, const StorageRequest& request);

    const QString& path() const { return m_path; }
    // The file name without its ending, the name of the table the file holds.
    QString stem() const;
    // False when this process may not write the file or its folder (write-ahead logging
    // keeps companion files beside it): the table is then opened for reading only.
    bool writable() const { return m_writable; }
    // The network file system that holds the folder ("NFS", "CIFS", "SMB"); empty when local.
    // SQLite's locks and write-ahead log do not hold there, so such a table is only read.
    const QString& networkFileSystem() const { return m_networkFileSystem; }
    // The name of a network file system of the given statfs type; empty for any other.
    static QString networkFileSystemOfType(qint64 type);

    // Why the path no longer names the file found ("its file '…' was removed while the table
    // was open", "… was replaced …"); empty while it does.
    QString changeSinceFound() const;

    // The write-ahead log and its index beside the file, noted as the connection's own once
    // they exist (a companion that does not exist yet is noted at a later call).
    void noteJournal();
    // Why a noted companion at its path is not the one noted any more ("its journal '…-wal'
    // was removed while the table was open", "… was replaced …"); empty while they are.
    QString journalChangeSinceNoted() const;
    // Removes the noted companions still at their paths: for a connection whose file was
    // replaced or removed, whose journal must not be taken for the journal of the file now there.
    void removeOwnJournal() const;

private:
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Identity& other) const
        {
            return device == other.device && inode == other.inode;
        }
    };
    static std::optional<Identity> identityOf(const QString& path);
    struct Companion
    {
        QString path;
        std::optional<Identity> identity;
    };

    QString m_path;
    std::optional<Identity> m_identity;
    std::array<Companion, 2> m_journal;
    bool m_writable = false;
    QString m_networkFileSystem;
};

} // namespace velorin::db
