// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PendingRecord.h"

namespace velorin::db {

// Every field starts null and unchanged, sized to fieldCount. value, changed, preset and write
// index these vectors without a check, so start must come first.
void PendingRecord::start(std::size_t fieldCount, int insertRow)
{
    m_values.assign(fieldCount, std::nullopt);
    m_changed.assign(fieldCount, false);
    m_written = false;
    m_insertRow = insertRow;
}

void PendingRecord::clear()
{
    m_values.clear();
    m_changed.clear();
    m_written = false;
    m_insertRow = -1;
}

// Marks the field changed and the record written even when the value equals the old one. A null
// value counts as a write too.
void PendingRecord::write(std::size_t field, std::optional<QString> value)
{
    m_values[field] = std::move(value);
    m_changed[field] = true;
    m_written = true;
}

} // namespace velorin::db
