#include "RecordStore.h"

#include <algorithm>

namespace velorin::db {

void RecordStore::reset(std::size_t fieldCount)
{
    clear();
    m_columns.resize(fieldCount);
}

void RecordStore::clear()
{
    m_columns.clear();
    m_columns.shrink_to_fit();
    m_rowids = {};
    m_order = {};
}

void RecordStore::reserve(std::size_t records)
{
    m_rowids.reserve(records);
    m_order.reserve(records);
}

void RecordStore::resetOrder()
{
    m_order.resize(m_rowids.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = std::uint32_t(i);
}

std::uint32_t RecordStore::appendEmpty(std::int64_t rowid)
{
    const auto record = std::uint32_t(m_rowids.size());
    m_rowids.push_back(rowid);
    for (Column& column : m_columns)
        column.appendNull();
    return record;
}

void RecordStore::setValues(std::uint32_t record, const std::vector<std::optional<QString>>& values)
{
    for (std::size_t f = 0; f < m_columns.size(); ++f) {
        if (values[f])
            m_columns[f].set(record, *values[f]);
        else
            m_columns[f].setNull(record);
    }
}

void RecordStore::removeFromOrder(std::uint32_t record)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), record), m_order.end());
}

bool RecordStore::orderLess(std::uint32_t a, std::uint32_t b, const std::vector<int>& indexFields,
                            const std::vector<FieldType>& types) const
{
    for (const int index : indexFields) {
        const Column& column = m_columns[std::size_t(index)];
        const bool nullA = column.isNull(a);
        const bool nullB = column.isNull(b);
        if (nullA != nullB)
            return nullA;
        if (nullA)
            continue;
        const FieldType type = types[std::size_t(index)];
        if (type == FieldType::Number || type == FieldType::Integer || type == FieldType::AutoIncrement) {
            const double x = column.value(a).toDouble();
            const double y = column.value(b).toDouble();
            if (x != y)
                return x < y;
        } else {
            const int c = column.value(a).compare(column.value(b));
            if (c != 0)
                return c < 0;
        }
    }
    return m_rowids[a] < m_rowids[b];
}

void RecordStore::placeInOrder(std::uint32_t record, const std::vector<int>& indexFields,
                               const std::vector<FieldType>& types)
{
    const auto at =
        std::upper_bound(m_order.begin(), m_order.end(), record, [&](std::uint32_t a, std::uint32_t b) {
            return orderLess(a, b, indexFields, types);
        });
    m_order.insert(at, record);
}

} // namespace velorin::db
