#include "RecordView.h"

#include <algorithm>

namespace velorin::db {

void RecordView::clear()
{
    m_visible = {};
    m_cursor = -1;
}

int RecordView::indexOf(std::uint32_t record) const
{
    const auto it = std::find(m_visible.begin(), m_visible.end(), record);
    return it == m_visible.end() ? -1 : int(it - m_visible.begin());
}

void RecordView::erase(int index)
{
    m_visible.erase(m_visible.begin() + index);
}

std::int64_t RecordView::recordAtRow(int row, int insertRow) const
{
    if (insertRow >= 0) {
        if (row == insertRow)
            return -1;
        if (row > insertRow)
            --row;
    }
    return m_visible[std::size_t(row)];
}

void RecordView::rebuildEmpty()
{
    m_visible.clear();
    clampCursor();
}

void RecordView::clampCursor()
{
    if (m_cursor >= int(m_visible.size()))
        m_cursor = m_visible.empty() ? -1 : 0;
}

} // namespace velorin::db
