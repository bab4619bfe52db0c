// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TableStorage.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace velorin::db {

class PgConnection;

// What a PostgreSQL server's catalog says about one table: its fields as the engine's field
// kinds, its primary key and its indexes. Each reads through the given connection and
// throws EDatabaseError with the reason alone (callers add which table they meant).
class PgCatalog
{
public:
    struct TableName
    {
        std::uint32_t oid = 0;
        QString schema;
        QString name;
        // schema.name, quoted for SQL.
        QString sql() const;
    };

    struct Index
    {
        QString name;
        bool unique = false;
        bool primary = false;
        // Positions among the table's fields, in the index's order.
        std::vector<int> fields;
    };

    // The table of that name on the search path: the exact name first, else the one table
    // whose name differs only in letter case (YAPGEREK and yapgerek); nullopt when there is none.
    static std::optional<TableName> findTable(const PgConnection& connection, const QString& name);
    // The fields in table order. integer, smallint, bigint: Integer (Autoincrement for an
    // identity or serial column); double precision, real, numeric: Number; varchar(n),
    // char(n): Text(n); timestamp, date: Date-time; text and varchar without a length: Memo.
    static std::vector<FieldDefinition> fields(const PgConnection& connection, const TableName& table);
    // The primary key's fields; empty when the table has none.
    static std::vector<int> primaryKey(const PgConnection& connection, const TableName& table);
    // Every index on plain fields (expression and partial indexes are left out), by name.
    static std::vector<Index> indexes(const PgConnection& connection, const TableName& table);
    // The fields of the index of that name (letter case aside); nullopt when there is none.
    static std::optional<std::vector<int>> indexFields(const PgConnection& connection, const TableName& table,
                                                       const QString& indexName);
};

} // namespace velorin::db
