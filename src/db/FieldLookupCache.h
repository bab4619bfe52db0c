// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace velorin::db {

class Field;

// Finds fields by name without regard to case. Filter hooks look their field up once per
// record with the same name string each time, so the last name found is kept and a
// lookup with that very string costs no comparison.
class FieldLookupCache
{
public:
    Field* find(const std::vector<std::unique_ptr<Field>>& fields, const QString& name);
    void clear();

private:
    QString m_name;
    const QChar* m_data = nullptr;
    qsizetype m_size = 0;
    Field* m_field = nullptr;
};

} // namespace velorin::db
