// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace velorin::db {

// The record being edited or inserted: its field values, which of them were set, and
// whether anything was written since it was started (only then is it stored).
class PendingRecord
{
public:
    // An empty record; insertRow is the row an inserted record shows at, -1 for an edit.
    void start(std::size_t fieldCount, int insertRow);
    void clear();

    const std::vector<std::optional<QString>>& values() const { return m_values; }
    const std::optional<QString>& value(std::size_t field) const { return m_values[field]; }
    bool changed(std::size_t field) const { return m_changed[field]; }
    bool written() const { return m_written; }
    int insertRow() const { return m_insertRow; }

    // A value as the record starts with it (a field's value, the master's key): neither
    // changed nor written.
    void preset(std::size_t field, QString value) { m_values[field] = std::move(value); }
    void write(std::size_t field, std::optional<QString> value);

private:
    std::vector<std::optional<QString>> m_values;
    std::vector<bool> m_changed;
    bool m_written = false;
    int m_insertRow = -1;
};

} // namespace velorin::db
