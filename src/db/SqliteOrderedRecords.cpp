// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SqliteOrderedRecords.h"

#include "DictionaryMark.h"
#include "SqliteConnection.h"
#include "runtime/EDatabaseError.h"

#include <sqlite3.h>

namespace velorin::db {

namespace {

// The one value of a query, or nullopt when it gives none.
std::optional<std::int64_t> single(sqlite3* db, const QString& sql)
{
    // A statement that fails to prepare, a query with no row and a NULL result all give nullopt;
    // min and max of an empty table are NULL.
    SqliteStatement query(db, sql);
    if (!query.statement() || query.step() != SQLITE_ROW || query.columnType(0) == SQLITE_NULL)
        return std::nullopt;
    return query.columnInt64(0);
}

} // namespace

std::unique_ptr<SqliteOrderedRecords> SqliteOrderedRecords::open(sqlite3* db, const QString& table,
                                                                 const std::vector<FieldDefinition>& fields,
                                                                 const QString& context)
{
    // Without a dictionary mark, no ordered reader is made.
    const std::optional<DictionaryMark> mark = DictionaryMark::read(db);
    if (!mark)
        return nullptr;
    int field = -1;
    // The first Text field whose name equals the mark's field, ignoring case, is taken.
    for (std::size_t f = 0; f < fields.size() && field < 0; ++f) {
        if (fields[f].type == FieldType::Text &&
            fields[f].name.compare(mark->field, Qt::CaseInsensitive) == 0)
            field = int(f);
    }
    if (field < 0)
        return nullptr;
    // Each a look at one end of the table's tree; a count would read all of it.
    const QString quotedTable = SqliteConnection::quoted(table);
    const auto low = single(db, QStringLiteral("SELECT min(rowid) FROM %1").arg(quotedTable));
    const auto high = single(db, QStringLiteral("SELECT max(rowid) FROM %1").arg(quotedTable));
    // The row ids must run from 1 to the marked count, or be absent when the mark says no records.
    // For example, a mark of 500 needs min 1 and max 500.
    const bool spans = mark->records == 0 ? !low && !high : low == 1 && high == mark->records;
    if (!spans)
        return nullptr;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                            .arg(SqliteConnection::quoted(fields[std::size_t(field)].name), quotedTable);
    auto records = std::unique_ptr<SqliteOrderedRecords>(
        new SqliteOrderedRecords(db, sql, field, std::size_t(mark->records), context));
    // A read statement that could not be prepared gives no reader.
    if (!records->m_read.statement())
        return nullptr;
    return records;
}

SqliteOrderedRecords::SqliteOrderedRecords(sqlite3* db, const QString& sql, int field, std::size_t size,
                                           QString context)
    : m_read(db, sql), m_field(field), m_size(size), m_context(std::move(context))
{
}

const QString* SqliteOrderedRecords::value(std::size_t record)
{
    // A direct-mapped cache: record r uses slot r % kSlots, so two records kSlots apart evict each
    // other.
    Slot& slot = m_slots[record % kSlots];
    if (slot.record == record)
        return &slot.value;
    // The slot is emptied before reading, so a throw below leaves no stale value under this
    // record.
    slot.record = std::size_t(-1);
    m_read.reset();
    // Records count from 0 and row ids from 1: record 0 is row id 1.
    m_read.bindInt64(1, std::int64_t(record) + 1);
    const int rc = m_read.step();
    // A missing row gives nullptr and caches nothing.
    if (rc == SQLITE_DONE) {
        m_read.reset();
        return nullptr;
    }
    if (rc != SQLITE_ROW) {
        // The message is read before reset(), while the failed step's error is still the
        // connection's latest.
        const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_read.statement())));
        m_read.reset();
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(m_context, message));
    }
    // A NULL field becomes a null QString, which isNull() tells apart from empty text.
    slot.value = m_read.columnType(0) == SQLITE_NULL ? QString() : m_read.columnText(0);
    // A statement left on a row would hold a read transaction open.
    m_read.reset();
    // The returned pointer points into the slot and stays valid only until a later value() call
    // reuses that slot.
    slot.record = record;
    return &slot.value;
}

} // namespace velorin::db
