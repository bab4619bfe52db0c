// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DictionaryMark.h"

#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "runtime/DictionaryOrder.h"

#include <sqlite3.h>

namespace velorin::db {

// Answers a mark only when the table exists and holds exactly one row. That row must also carry
// the current DictionaryOrder version, a non-negative record count and a non-empty field. Any
// other case, including a statement that fails to prepare, gives nullopt rather than an error.
std::optional<DictionaryMark> DictionaryMark::read(sqlite3* db)
{
    const QString table = QString::fromLatin1(kTableName);
    {
        // Asking the schema first keeps a file without the mark from raising an error.
        SqliteStatement exists(db,
                               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1"));
        if (!exists.statement())
            return std::nullopt;
        exists.bindText(1, table);
        if (exists.step() != SQLITE_ROW)
            return std::nullopt;
    }
    // LIMIT 2 reads just far enough to tell a single row from several. The table name is quoted
    // because it is spliced into the text, not bound.
    SqliteStatement row(db, QStringLiteral("SELECT field, records, version FROM %1 LIMIT 2")
                                .arg(SqliteConnection::quoted(table)));
    if (!row.statement() || row.step() != SQLITE_ROW)
        return std::nullopt;
    DictionaryMark mark;
    mark.field = row.columnText(0);
    mark.records = row.columnInt64(1);
    mark.version = int(row.columnInt64(2));
    // A second row leaves it open which mark holds.
    if (row.step() != SQLITE_DONE || mark.version != DictionaryOrder::kVersion || mark.records < 0 ||
        mark.field.isEmpty())
        return std::nullopt;
    return mark;
}

// The CREATE TABLE has no IF NOT EXISTS, so a file that already has the table fails at this first
// step and write returns false. The values themselves are bound, not spliced.
bool DictionaryMark::write(sqlite3* db) const
{
    const QString table = SqliteConnection::quoted(QString::fromLatin1(kTableName));
    if (sqlite3_exec(db,
                     QStringLiteral("CREATE TABLE %1 (field TEXT NOT NULL, records INTEGER NOT NULL, "
                                    "version INTEGER NOT NULL)")
                         .arg(table)
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    SqliteStatement insert(db, QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3)").arg(table));
    if (!insert.statement())
        return false;
    insert.bindText(1, field);
    insert.bindInt64(2, records);
    insert.bindInt64(3, version);
    // An INSERT step succeeds only with SQLITE_DONE. If it fails after the CREATE succeeded, the
    // table stays empty, and read then finds no row and answers none.
    return insert.step() == SQLITE_DONE;
}

} // namespace velorin::db
