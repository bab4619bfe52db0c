// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

namespace velorin::db {

class SqliteConnection;

// One write transaction on a connection: begun immediately (taking the write lock at once,
// so that a busy file fails here and not halfway), rolled back when it goes out of scope
// uncommitted, also when an exception leaves the scope.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteConnection& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // False when BEGIN failed; the connection's error tells why.
    bool begun() const { return m_begun; }
    // False when COMMIT failed; the connection's error tells why, and the transaction is
    // rolled back when the guard goes.
    bool commit();

private:
    SqliteConnection& m_db;
    bool m_begun = false;
    bool m_committed = false;
};

} // namespace velorin::db
