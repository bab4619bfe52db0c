// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SqliteTransaction.h"

#include "SqliteConnection.h"

#include <sqlite3.h>

namespace velorin::db {

SqliteTransaction::SqliteTransaction(SqliteConnection& db) : m_db(db)
{
    m_begun = sqlite3_exec(m_db.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteTransaction::~SqliteTransaction()
{
    // SQLite may have rolled back already (a full disk, an I/O error): then there is no
    // transaction left to end.
    if (m_begun && !m_committed && !sqlite3_get_autocommit(m_db.handle()))
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteTransaction::commit()
{
    m_committed = sqlite3_exec(m_db.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return m_committed;
}

} // namespace velorin::db
