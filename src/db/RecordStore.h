#pragma once

#include "Column.h"
#include "FieldType.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace velorin::db {

// The records of an open table held in memory: one Column per field, each record's row id
// in the file, and the table order (by the index fields, then by row id) as record numbers.
class RecordStore
{
public:
    void reset(std::size_t fieldCount);
    void clear();
    void reserve(std::size_t records);

    std::size_t size() const { return m_rowids.size(); }
    Column& column(std::size_t field) { return m_columns[field]; }
    const Column& column(std::size_t field) const { return m_columns[field]; }
    std::int64_t rowid(std::uint32_t record) const { return m_rowids[record]; }

    // Loading: one row id per record, then its values column by column.
    void appendRowid(std::int64_t rowid) { m_rowids.push_back(rowid); }
    // Table order as loaded.
    void resetOrder();

    // A new record with every field empty; its number.
    std::uint32_t appendEmpty(std::int64_t rowid);
    void setValues(std::uint32_t record, const std::vector<std::optional<QString>>& values);

    const std::vector<std::uint32_t>& order() const { return m_order; }
    void removeFromOrder(std::uint32_t record);
    // Puts the record where the index fields (of the given types) say it belongs.
    void placeInOrder(std::uint32_t record, const std::vector<int>& indexFields,
                      const std::vector<FieldType>& types);

private:
    bool orderLess(std::uint32_t a, std::uint32_t b, const std::vector<int>& indexFields,
                   const std::vector<FieldType>& types) const;

    std::vector<Column> m_columns;
    std::vector<std::int64_t> m_rowids;
    std::vector<std::uint32_t> m_order;
};

} // namespace velorin::db
