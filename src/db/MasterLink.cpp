// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "MasterLink.h"

#include "Column.h"
#include "DataSource.h"
#include "NumberText.h"
#include "Table.h"

namespace velorin::db {

// *linked is cleared first and set only once the link field, the source and an active master are
// all present. So nullopt with *linked true means the master's key field is missing or null.
std::optional<QString> MasterLink::key(bool* linked) const
{
    *linked = false;
    if (m_linkField < 0 || !m_source)
        return std::nullopt;
    Table* masterTable = m_source->dataSet();
    if (!masterTable || !masterTable->active())
        return std::nullopt;
    *linked = true;
    const Field* keyField = masterTable->findField(m_masterFields);
    if (!keyField || keyField->isNull())
        return std::nullopt;
    return keyField->asString();
}

// A null detail value never matches. Texts are compared exactly first. Failing that, both are read
// as numbers, so "12" matches "12.0", while "abc" does not match "ABC".
bool MasterLink::matches(const Column& column, std::uint32_t record, const QString& key)
{
    if (column.isNull(record))
        return false;
    const QStringView value = column.value(record);
    if (value == key)
        return true;
    // Numbers written differently (12 and 12.0) are the same key.
    bool okValue = false;
    bool okKey = false;
    const double a = NumberText::toDouble(value, &okValue);
    const double b = NumberText::toDouble(key, &okKey);
    return okValue && okKey && a == b;
}

} // namespace velorin::db
