// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "OrderedRecords.h"
#include "SqliteStatement.h"
#include "TableStorage.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

struct sqlite3;

namespace velorin::db {

// The records of a marked dictionary file (DictionaryMark), read by row id through the
// table's own connection. The values last read are kept in a small cache: a binary search and a
// grid's visible rows read the same few records again and again.
class SqliteOrderedRecords final : public OrderedRecords
{
public:
    // The reader of the file's marked field; null when the file has no mark, the mark names
    // no text field of the table (by name, without regard to case), or the row ids do not run
    // from 1 to the number of records it gives.
    static std::unique_ptr<SqliteOrderedRecords> open(sqlite3* db, const QString& table,
                                                      const std::vector<FieldDefinition>& fields,
                                                      const QString& context);

    int field() const override { return m_field; }
    std::size_t size() const override { return m_size; }
    const QString* value(std::size_t record) override;

private:
    SqliteOrderedRecords(sqlite3* db, const QString& sql, int field, std::size_t size, QString context);

    struct Slot
    {
        std::size_t record = std::size_t(-1);
        QString value;
    };
    static constexpr std::size_t kSlots = 1024;

    SqliteStatement m_read;
    int m_field;
    std::size_t m_size;
    QString m_context;
    std::array<Slot, kSlots> m_slots;
};

} // namespace velorin::db
