// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "RecordView.h"

#include <algorithm>

namespace velorin::db {

void RecordView::clear()
{
    // m_begin and m_end are left as they are; size() reads them only when a range or numbers are
    // shown.
    m_visible = {};
    m_range = nullptr;
    m_numbers = false;
    m_cursor = -1;
}

int RecordView::indexOf(std::uint32_t record) const
{
    // In numbers mode the index is the distance from m_begin. For example, begin 100 and record
    // 130 give index 30.
    if (m_numbers)
        return record >= m_begin && record < m_end ? int(record - m_begin) : -1;
    if (m_range) {
        // Only the shown stretch [m_begin, m_end) of the shared order is searched, and the index
        // counts from m_begin.
        const auto first = m_range->begin() + std::ptrdiff_t(m_begin);
        const auto last = m_range->begin() + std::ptrdiff_t(m_end);
        const auto it = std::find(first, last, record);
        return it == last ? -1 : int(it - first);
    }
    const auto it = std::find(m_visible.begin(), m_visible.end(), record);
    return it == m_visible.end() ? -1 : int(it - m_visible.begin());
}

void RecordView::erase(int index)
{
    // Range and number modes cannot drop a single entry, so the stretch is first copied into
    // m_visible, then erased from there.
    if (m_numbers) {
        m_visible.resize(m_end - m_begin);
        for (std::size_t i = 0; i < m_visible.size(); ++i)
            m_visible[i] = std::uint32_t(m_begin + i);
        m_numbers = false;
    } else if (m_range) {
        m_visible.assign(m_range->begin() + std::ptrdiff_t(m_begin),
                         m_range->begin() + std::ptrdiff_t(m_end));
        m_range = nullptr;
    }
    m_visible.erase(m_visible.begin() + index);
}

std::int64_t RecordView::recordAtRow(int row, int insertRow) const
{
    // The pending record takes its own row, and the rows after it shift by one. For example,
    // insertRow 3 and row 5 give visible index 4.
    if (insertRow >= 0) {
        if (row == insertRow)
            return -1;
        if (row > insertRow)
            --row;
    }
    return record(row);
}

void RecordView::rebuildEmpty()
{
    m_range = nullptr;
    m_numbers = false;
    m_visible.clear();
    clampCursor();
}

void RecordView::showRange(const std::vector<std::uint32_t>& order, std::size_t begin, std::size_t end)
{
    m_visible = {};
    // Only a pointer is kept: the order must outlive this view, or showRange must be called again.
    m_range = &order;
    m_numbers = false;
    m_begin = begin;
    m_end = end;
    clampCursor();
}

void RecordView::showRecords(std::vector<std::uint32_t> records)
{
    m_range = nullptr;
    m_numbers = false;
    m_visible = std::move(records);
    clampCursor();
}

void RecordView::showNumbers(std::size_t begin, std::size_t end)
{
    m_visible = {};
    m_range = nullptr;
    m_numbers = true;
    m_begin = begin;
    m_end = end;
    clampCursor();
}

void RecordView::clampCursor()
{
    // A cursor still inside the list keeps its index, even if another record now sits there.
    if (m_cursor >= int(size()))
        m_cursor = empty() ? -1 : 0;
}

} // namespace velorin::db
