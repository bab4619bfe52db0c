// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TableStorage.h"

#include <QString>
#include <optional>
#include <vector>

namespace velorin::db {

class SqliteConnection;

// How the declarations of a table in a SQLite file map onto the engine's fields and indexes
// (see the field types in FieldType.h). Every failure is EDatabaseError "Cannot open
// <context>: <reason>".
class SqliteSchema
{
public:
    SqliteSchema(const SqliteConnection& db, QString context);

    // The fields of the table named `name` (found without regard to case; the name is set
    // to the file's own spelling), in table order.
    std::vector<FieldDefinition> readFields(QString& name) const;
    // The table's fields that the named index (found without regard to case) holds, in its order.
    std::vector<int> readIndex(const QString& table, const QString& indexName, int fieldCount) const;

    // The field a declared SQLite type stands for; nullopt for a type the engine does not know.
    static std::optional<FieldDefinition> kindOf(const QString& name, const QString& declared,
                                                 bool autoIncrement);

private:
    [[noreturn]] void fail(const QString& reason) const;

    const SqliteConnection& m_db;
    QString m_context;
};

} // namespace velorin::db
