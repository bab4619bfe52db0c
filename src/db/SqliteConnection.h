// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>

struct sqlite3;

namespace velorin::db {

// One SQLite connection to a table file; closed when it goes out of scope.
class SqliteConnection
{
public:
    enum class Mode
    {
        ReadWrite,
        ReadWriteCreate,
        // For a file or folder this process may not write: nothing is ever written, not
        // even the write-ahead log's companion files.
        ReadOnly
    };

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens the file; false with errorMessage() set when SQLite refuses it.
    bool open(const QString& path, Mode mode = Mode::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    // Runs statements that return no rows; false with errorMessage() set on failure.
    bool exec(const QString& sql);
    // The first column of the first row as text; empty when there is none or on failure.
    QString queryText(const QString& sql);

    // An identifier (table, field or index name) quoted for SQL.
    static QString quoted(const QString& identifier);

    QString errorMessage() const;
    int errorCode() const;
    // Whether the last failure came from a full disk or an exhausted quota, which SQLite
    // reports as a mere I/O error where it made its journal files.
    bool diskFull() const;
    // errorMessage(), or "the disk is full" for such a failure.
    QString errorReason() const;

private:
    bool openReadOnly(const QString& path);

    sqlite3* m_db = nullptr;
    QString m_openError;
};

} // namespace velorin::db
