// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "FieldLookupCache.h"

#include "Field.h"

namespace velorin::db {

Field* FieldLookupCache::find(const std::vector<std::unique_ptr<Field>>& fields, const QString& name)
{
    if (m_field && name.constData() == m_data && name.size() == m_size)
        return m_field;
    for (const auto& field : fields) {
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0) {
            // The name is kept so that its characters stay where the fast path compares them.
            m_name = name;
            m_data = m_name.constData();
            m_size = m_name.size();
            m_field = field.get();
            return m_field;
        }
    }
    return nullptr;
}

void FieldLookupCache::clear()
{
    m_field = nullptr;
    m_data = nullptr;
    m_name.clear();
}

} // namespace velorin::db
