// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <cstdint>
#include <optional>

struct sqlite3;

namespace velorin::db {

// The mark velorin-db leaves in a table file whose records stand in dictionary order
// (DictionaryOrder) of one text field, numbered densely 1..records by row id in that order. It is
// a one-row table of its own, velorin_dictionary_order (field, records, version), so that a
// reader learns the order without a pass over the records. An edit made later by other means may
// break the order while the mark stays; readers check the order before they rely on it alone.
struct DictionaryMark
{
    static constexpr const char* kTableName = "velorin_dictionary_order";

    QString field;
    std::int64_t records = 0;
    int version = 0;

    // The mark of the file; none when it has none, or one in another version of the order.
    static std::optional<DictionaryMark> read(sqlite3* db);
    // Creates the mark table with this mark; false with the connection's error on failure.
    bool write(sqlite3* db) const;
};

} // namespace velorin::db
