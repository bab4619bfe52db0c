// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SqliteConnection.h"

#include "SqliteStatement.h"

#include <QUrl>
#include <cerrno>
#include <sqlite3.h>

namespace velorin::db {

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::open(const QString& path, Mode mode)
{
    // Any earlier connection is closed first, so a failed open leaves isOpen() false.
    close();
    if (mode == Mode::ReadOnly)
        return openReadOnly(path);
    // With NOMUTEX, SQLite does not serialize calls on this connection; it must be used from one
    // thread at a time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::ReadWriteCreate)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and that handle carries the
        // message. close() then nulls m_db, so errorMessage() falls back to the saved text.
        m_openError = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        close();
        return false;
    }
    // Extended codes are switched on so that errorCode() and diskFull() see the detailed result.
    sqlite3_extended_result_codes(m_db, 1);
    return true;
}

bool SqliteConnection::openReadOnly(const QString& path)
{
    // A file in write-ahead-log mode needs its shared-memory file, which a folder that cannot
    // be written cannot hold; such a file is then read as immutable, as it is on this side.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    // "mode=ro" is tried first and "immutable=1" second; with immutable, SQLite treats the file as
    // unchanging and takes no locks.
    for (const char* options : {"?mode=ro", "?immutable=1"}) {
        const int rc = sqlite3_open_v2((uri + options).constData(), &m_db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        // Opening reads nothing yet; this query forces a read of the schema, so an unreadable file
        // fails here and the next option is tried.
        if (rc == SQLITE_OK && sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                            nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(m_db, 1);
            return true;
        }
        // If both attempts fail, the message kept is the second one's.
        m_openError = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        close();
    }
    return false;
}

void SqliteConnection::close()
{
    if (m_db) {
        // close_v2 defers the actual close until statements still open on the connection are
        // finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteConnection::exec(const QString& sql)
{
    return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteConnection::queryText(const QString& sql)
{
    SqliteStatement statement(m_db, sql);
    if (!statement.statement() || statement.step() != SQLITE_ROW)
        return {};
    return statement.columnText(0);
}

QString SqliteConnection::quoted(const QString& identifier)
{
    QString text = identifier;
    // Embedded quotes are doubled: my"t becomes "my""t".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString SqliteConnection::errorMessage() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_openError;
}

int SqliteConnection::errorCode() const
{
    return m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
}

bool SqliteConnection::diskFull() const
{
    if (!m_db)
        return false;
    // The low byte of an extended code is its primary result code.
    const int primary = sqlite3_extended_errcode(m_db) & 0xff;
    if (primary != SQLITE_IOERR && primary != SQLITE_FULL && primary != SQLITE_CANTOPEN)
        return false;
    // The operating system's errno of the last failure tells a full disk or quota apart from other
    // I/O errors.
    const int error = sqlite3_system_errno(m_db);
    return error == ENOSPC || error == EDQUOT;
}

QString SqliteConnection::errorReason() const
{
    return diskFull() ? QStringLiteral("the disk is full") : errorMessage();
}

} // namespace velorin::db
