// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <cstdint>
#include <vector>

namespace velorin::db {

// The records a table shows, in table order, and the cursor among them. Rows are what the
// cursor and grids count: the visible records, plus a pending inserted record at its own
// row while one is being inserted (insertRow; -1 when none). The visible records are a list
// of their own, a stretch of the table order, or a stretch of record numbers (a table whose
// records are numbered in table order and not held); the last two cost nothing to set up.
class RecordView
{
public:
    void clear();

    bool empty() const { return size() == 0; }
    std::size_t size() const { return m_range || m_numbers ? m_end - m_begin : m_visible.size(); }
    std::uint32_t record(int index) const
    {
        if (m_numbers)
            return std::uint32_t(m_begin + std::size_t(index));
        return m_range ? (*m_range)[m_begin + std::size_t(index)] : m_visible[std::size_t(index)];
    }
    // Index of the record among the visible ones; -1 when it is not visible.
    int indexOf(std::uint32_t record) const;
    void erase(int index);

    // Index of the current visible record; -1 when there is none.
    int cursor() const { return m_cursor; }
    void setCursor(int index) { m_cursor = index; }
    // The first record, or none when nothing is visible.
    void toFirst() { m_cursor = empty() ? -1 : 0; }

    int rowCount(int insertRow) const { return int(size()) + (insertRow >= 0 ? 1 : 0); }
    int row(int insertRow) const { return insertRow >= 0 ? insertRow : m_cursor; }
    // The record shown at a row; -1 for the pending inserted record.
    std::int64_t recordAtRow(int row, int insertRow) const;

    // Keeps the records of the order that accept() lets through. A cursor beyond the new
    // end goes to the first record, also when accept() throws.
    template <typename Accept> void rebuild(const std::vector<std::uint32_t>& order, Accept&& accept)
    {
        m_range = nullptr;
        m_numbers = false;
        m_visible.clear();
        m_visible.reserve(order.size());
        const CursorGuard guard{*this};
        for (const std::uint32_t record : order) {
            if (accept(record))
                m_visible.push_back(record);
        }
    }
    // No record passes.
    void rebuildEmpty();
    // The records at positions [begin, end) of the order pass; the order must stay
    // unchanged while they are shown.
    void showRange(const std::vector<std::uint32_t>& order, std::size_t begin, std::size_t end);
    // These records pass.
    void showRecords(std::vector<std::uint32_t> records);
    // The records numbered [begin, end) pass.
    void showNumbers(std::size_t begin, std::size_t end);

private:
    struct CursorGuard
    {
        RecordView& view;
        ~CursorGuard() { view.clampCursor(); }
    };
    void clampCursor();

    std::vector<std::uint32_t> m_visible;
    const std::vector<std::uint32_t>* m_range = nullptr;
    bool m_numbers = false;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    int m_cursor = -1;
};

} // namespace velorin::db
