// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "RecordStore.h"

#include "NumberText.h"

#include <algorithm>
#include <limits>

namespace velorin::db {

// Starts from clear(), so the row ids, order and folded copies of any earlier table are gone;
// every field counts as loaded until setLoaded() says otherwise.
void RecordStore::reset(std::size_t fieldCount)
{
    clear();
    m_columns.resize(fieldCount);
    m_loaded.assign(fieldCount, true);
    // Every slot is null after clear(), so folded() builds each field's copy only on first use.
    m_folded.resize(fieldCount);
}

void RecordStore::clear()
{
    m_columns.clear();
    // Frees the columns' storage rather than keeping it for the next table.
    m_columns.shrink_to_fit();
    m_loaded.clear();
    m_folded.clear();
    m_rowids = {};
    m_order = {};
    m_partial = false;
}

void RecordStore::reserve(std::size_t records)
{
    m_rowids.reserve(records);
    m_order.reserve(records);
}

void RecordStore::resetOrder()
{
    // Record i comes i-th; this fits when records were appended in table order.
    m_order.resize(m_rowids.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = std::uint32_t(i);
}

// The order holds `total` entries while only size() records are held. For example, 1000 records
// loaded of 50000 give the order 0..49999, and holds(1200) is false until the table is complete.
void RecordStore::setPartial(std::size_t total)
{
    m_order.resize(total);
    for (std::size_t i = 0; i < total; ++i)
        m_order[i] = std::uint32_t(i);
    m_partial = true;
}

bool RecordStore::sortOrderByRowid()
{
    // With no records, m_order is left as it is and only the identity check below runs.
    if (!m_rowids.empty()) {
        const auto [low, high] = std::minmax_element(m_rowids.begin(), m_rowids.end());
        const auto span = std::uint64_t(*high) - std::uint64_t(*low);
        // Direct placement is chosen when the row ids span less than four times the record count.
        // For example, 1000 records with ids 1..1500 give span 1499 < 4000 and a table of 1500
        // slots, while ids spread over 1..100000 are sorted instead.
        if (span < 4 * std::uint64_t(m_rowids.size())) {
            // Row ids of a table written once lie close together: each record goes straight to
            // its slot, which is far quicker than comparing.
            constexpr auto none = std::numeric_limits<std::uint32_t>::max();
            // Slot k stands for row id low + k. This path places every record, whatever m_order
            // held before.
            std::vector<std::uint32_t> places(std::size_t(span) + 1, none);
            for (std::uint32_t record = 0; record < m_rowids.size(); ++record) {
                std::uint32_t& place =
                    places[std::size_t(std::uint64_t(m_rowids[record]) - std::uint64_t(*low))];
                // A second record on the same slot means a shared row id. The check runs before
                // m_order is touched, so false leaves everything as it was.
                if (place != none)
                    return false;
                place = record;
            }
            // Reading the slots from the lowest id up yields the records by ascending row id, with
            // the gaps skipped.
            m_order.clear();
            for (const std::uint32_t record : places) {
                if (record != none)
                    m_order.push_back(record);
            }
        } else {
            // The copy is sorted, so a duplicate found afterwards returns false with m_order
            // unchanged.
            std::vector<std::uint32_t> sorted = m_order;
            std::sort(sorted.begin(), sorted.end(),
                      [this](std::uint32_t a, std::uint32_t b) { return m_rowids[a] < m_rowids[b]; });
            // After sorting, records with equal row ids sit next to each other, so checking
            // neighbours finds every duplicate.
            for (std::size_t i = 1; i < sorted.size(); ++i) {
                if (m_rowids[sorted[i - 1]] == m_rowids[sorted[i]])
                    return false;
            }
            m_order = std::move(sorted);
        }
    }
    // If the records are already numbered in row-id order, nothing needs to move.
    bool identity = true;
    for (std::size_t i = 0; i < m_order.size() && identity; ++i)
        identity = m_order[i] == i;
    if (identity)
        return true;
    // Records are numbered in table order again, so that passes over the order read each
    // column from front to back.
    std::vector<std::int64_t> rowids(m_rowids.size());
    // rowids[i] becomes the row id of the record that comes i-th, the number it will carry from
    // now on.
    for (std::size_t i = 0; i < m_order.size(); ++i)
        rowids[i] = m_rowids[m_order[i]];
    for (std::size_t f = 0; f < m_columns.size(); ++f) {
        // Unloaded columns are skipped, since they hold no values to move.
        if (m_loaded[f])
            m_columns[f] = m_columns[f].reordered(m_order);
    }
    m_rowids = std::move(rowids);
    // After renumbering, record i is the i-th, so the order is the identity again.
    resetOrder();
    return true;
}

std::uint32_t RecordStore::appendEmpty(std::int64_t rowid)
{
    // The folded copies lack the new record, so they are discarded and rebuilt on next use.
    dropFolded();
    const auto record = std::uint32_t(m_rowids.size());
    m_rowids.push_back(rowid);
    // A null in every column keeps each column at size() entries.
    for (Column& column : m_columns)
        column.appendNull();
    return record;
}

// `values` needs one entry per column; nullopt makes the field null.
void RecordStore::setValues(std::uint32_t record, const std::vector<std::optional<QString>>& values)
{
    dropFolded();
    for (std::size_t f = 0; f < m_columns.size(); ++f) {
        if (values[f])
            m_columns[f].set(record, *values[f]);
        else
            m_columns[f].setNull(record);
    }
}

const Column& RecordStore::folded(std::size_t field, bool* sorted)
{
    std::unique_ptr<Folded>& folded = m_folded[field];
    if (!folded) {
        folded = std::make_unique<Folded>();
        const Column& source = m_columns[field];
        // The characters are counted first so the folded column can reserve its text storage once.
        std::size_t characters = 0;
        for (std::uint32_t record = 0; record < source.size(); ++record)
            characters += std::size_t(source.value(record).size());
        folded->column.reserve(source.size(), characters);
        for (std::uint32_t record = 0; record < source.size(); ++record)
            folded->column.appendUpper(source.value(record));
        folded->sorted = true;
        // The check walks neighbours in table order, not record order, and stops at the first
        // descent. For example, "ANNA", "BERT", "ADAM" gives false at the third.
        for (std::size_t i = 1; i < m_order.size() && folded->sorted; ++i)
            folded->sorted =
                folded->column.value(m_order[i - 1]).compare(folded->column.value(m_order[i])) <= 0;
    }
    *sorted = folded->sorted;
    return folded->column;
}

void RecordStore::dropFolded()
{
    for (auto& folded : m_folded)
        folded.reset();
}

void RecordStore::removeFromOrder(std::uint32_t record)
{
    dropFolded();
    // Erase-remove drops every occurrence of the record.
    m_order.erase(std::remove(m_order.begin(), m_order.end(), record), m_order.end());
}

bool RecordStore::orderLess(std::uint32_t a, std::uint32_t b, const std::vector<int>& indexFields,
                            const std::vector<FieldType>& types) const
{
    // Field by field, a null sorts before any value. Numeric types compare as doubles, so "9"
    // comes before "10"; other types compare by QString::compare.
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
            const double x = NumberText::toDouble(column.value(a));
            const double y = NumberText::toDouble(column.value(b));
            if (x != y)
                return x < y;
        } else {
            const int c = column.value(a).compare(column.value(b));
            if (c != 0)
                return c < 0;
        }
    }
    // Ties on every index field fall back to row id, so two distinct row ids never compare equal.
    return m_rowids[a] < m_rowids[b];
}

void RecordStore::placeInOrder(std::uint32_t record, const std::vector<int>& indexFields,
                               const std::vector<FieldType>& types)
{
    dropFolded();
    // Binary search needs m_order sorted by these same rules; the record goes after every entry
    // that does not sort after it.
    const auto at =
        std::upper_bound(m_order.begin(), m_order.end(), record, [&](std::uint32_t a, std::uint32_t b) {
            return orderLess(a, b, indexFields, types);
        });
    m_order.insert(at, record);
}

} // namespace velorin::db
