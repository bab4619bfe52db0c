// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "Column.h"
#include "FieldType.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velorin::db {

// The records of an open table held in memory: one Column per field, each record's row id
// in the file, and the table order (by the index fields, then by row id) as record numbers.
// A field's column may be left unloaded (large text of a table that is only read); its
// values are then read from the file when needed. For prefix searches a loaded text column
// can also be kept upper-cased (folded), with a note whether the table order is its order.
class RecordStore
{
public:
    // Every column empty and loaded.
    void reset(std::size_t fieldCount);
    bool loaded(std::size_t field) const { return m_loaded[field]; }
    void setLoaded(std::size_t field, bool loaded) { m_loaded[field] = loaded; }
    void clear();
    void reserve(std::size_t records);

    std::size_t size() const { return m_rowids.size(); }
    Column& column(std::size_t field) { return m_columns[field]; }
    const Column& column(std::size_t field) const { return m_columns[field]; }
    std::int64_t rowid(std::uint32_t record) const { return m_rowids[record]; }

    // Loaded in part: the first size() records of `total`, in table order. The order counts
    // every record, but those beyond size() hold nothing until the whole table is loaded.
    void setPartial(std::size_t total);
    bool partial() const { return m_partial; }
    bool holds(std::uint32_t record) const { return !m_partial || record < m_rowids.size(); }

    // Loading: one row id per record, then its values column by column.
    void appendRowid(std::int64_t rowid) { m_rowids.push_back(rowid); }
    // Table order as loaded.
    void resetOrder();
    // Table order by row id, for records loaded in another order; false, with nothing changed,
    // when two records share a row id (read through a damaged index).
    bool sortOrderByRowid();

    // A new record with every field empty; its number.
    std::uint32_t appendEmpty(std::int64_t rowid);
    void setValues(std::uint32_t record, const std::vector<std::optional<QString>>& values);

    // The field's values upper-cased with ansiUpperCase, made on first use and kept until
    // a record changes; sorted tells whether they ascend (in UTF-16 order) in table order.
    const Column& folded(std::size_t field, bool* sorted);

    const std::vector<std::uint32_t>& order() const { return m_order; }
    void removeFromOrder(std::uint32_t record);
    // Puts the record where the index fields (of the given types) say it belongs.
    void placeInOrder(std::uint32_t record, const std::vector<int>& indexFields,
                      const std::vector<FieldType>& types);

private:
    void dropFolded();
    bool orderLess(std::uint32_t a, std::uint32_t b, const std::vector<int>& indexFields,
                   const std::vector<FieldType>& types) const;

    std::vector<Column> m_columns;
    std::vector<bool> m_loaded;
    struct Folded
    {
        Column column;
        bool sorted = false;
    };
    std::vector<std::unique_ptr<Folded>> m_folded;
    std::vector<std::int64_t> m_rowids;
    std::vector<std::uint32_t> m_order;
    bool m_partial = false;
};

} // namespace velorin::db
