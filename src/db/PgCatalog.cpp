// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgCatalog.h"

#include "PgConnection.h"
#include "runtime/EDatabaseError.h"

#include <QStringList>
#include <algorithm>

namespace velorin::db {

namespace {

// Raises EDatabaseError on a failed result. It prefers the connection's message when the
// connection itself is broken.
PgResult query(const PgConnection& connection, const QString& sql, const PgConnection::Values& values)
{
    PgResult result = connection.exec(sql, values);
    if (!result.ok())
        throw EDatabaseError(connection.isBroken() ? connection.errorMessage() : result.errorMessage());
    return result;
}

// Oids travel as text and are cast with $1::oid in each query.
QString oidText(const PgCatalog::TableName& table)
{
    return QString::number(table.oid);
}

// The column numbers (attnum) of the table's fields, in table order.
std::vector<int> attributeNumbers(const PgConnection& connection, const PgCatalog::TableName& table)
{
    const PgResult result = query(connection,
                                  QStringLiteral("SELECT attnum FROM pg_attribute WHERE attrelid = $1::oid "
                                                 "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"),
                                  {oidText(table)});
    std::vector<int> numbers;
    for (int r = 0; r < result.rows(); ++r)
        numbers.push_back(result.text(r, 0).toInt());
    return numbers;
}

// An int2vector as text ("1 3") as field positions; nullopt when it names an expression (0)
// or a system column.
std::optional<std::vector<int>> positionsOf(const QString& key, const std::vector<int>& attributes)
{
    // Maps each space-separated attnum to its index among the live columns: key "1 3" with
    // attributes {1,2,3} gives {0,2}. A 0, a number not among them, or an empty key rejects the
    // whole index.
    std::vector<int> positions;
    for (const QString& part : key.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int number = part.toInt();
        const auto it = std::find(attributes.begin(), attributes.end(), number);
        if (it == attributes.end())
            return std::nullopt;
        positions.push_back(int(it - attributes.begin()));
    }
    if (positions.empty())
        return std::nullopt;
    return positions;
}

} // namespace

// Schema and name are quoted separately, so each keeps its letter case.
QString PgCatalog::TableName::sql() const
{
    return PgConnection::quoted(schema) + QLatin1Char('.') + PgConnection::quoted(name);
}

std::optional<PgCatalog::TableName> PgCatalog::findTable(const PgConnection& connection, const QString& name)
{
    // Searches ordinary and partitioned tables visible on the search path, matching without regard
    // to case. The ORDER BY puts an exact-case match first.
    const PgResult result =
        query(connection,
              QStringLiteral("SELECT c.oid, n.nspname, c.relname FROM pg_class c "
                             "JOIN pg_namespace n ON n.oid = c.relnamespace "
                             "WHERE c.relkind IN ('r', 'p') AND pg_table_is_visible(c.oid) "
                             "AND lower(c.relname) = lower($1) ORDER BY c.relname = $1 DESC, c.relname"),
              {name});
    if (result.rows() == 0)
        return std::nullopt;
    // An exact match wins even when other case variants exist. Without one, a single match is
    // taken, and two are an error, e.g. "orders" asked where "Orders" and "ORDERS" both exist.
    const bool exact = result.text(0, 2) == name;
    if (!exact && result.rows() > 1)
        throw EDatabaseError(
            QStringLiteral("the server has several tables named '%1' in different letter case (%2 and %3)")
                .arg(name, result.text(0, 2), result.text(1, 2)));
    return TableName{result.text(0, 0).toUInt(), result.text(0, 1), result.text(0, 2)};
}

std::vector<FieldDefinition> PgCatalog::fields(const PgConnection& connection, const TableName& table)
{
    // Column 4 is true for identity columns and for columns whose default calls nextval. Those
    // become AutoIncrement when they are integers.
    const PgResult result =
        query(connection,
              QStringLiteral(
                  "SELECT a.attname, t.typname, a.atttypmod, format_type(a.atttypid, a.atttypmod), "
                  "a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false) "
                  "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
                  "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                  "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
              {oidText(table)});
    std::vector<FieldDefinition> fields;
    for (int r = 0; r < result.rows(); ++r) {
        const QString name = result.text(r, 0);
        const QString type = result.text(r, 1);
        const int modifier = result.text(r, 2).toInt();
        const bool generated = result.text(r, 4) == QLatin1String("t");
        // int2 and int8 map like int4. Only a generated one becomes AutoIncrement.
        if (type == QLatin1String("int2") || type == QLatin1String("int4") || type == QLatin1String("int8")) {
            fields.push_back({name, generated ? FieldType::AutoIncrement : FieldType::Integer, 0});
        } else if (type == QLatin1String("float8") || type == QLatin1String("float4") ||
                   type == QLatin1String("numeric")) {
            // numeric and float4 share the Number kind with float8.
            fields.push_back({name, FieldType::Number, 0});
        } else if ((type == QLatin1String("varchar") || type == QLatin1String("bpchar")) && modifier > 4) {
            // A character type's modifier is its length plus the four bytes of a length word.
            fields.push_back({name, FieldType::Text, modifier - 4});
        } else if (type == QLatin1String("varchar") || type == QLatin1String("text")) {
            // A varchar without a length (modifier -1) or text becomes Memo. A bpchar with a
            // modifier of 4 or less reaches the error below.
            fields.push_back({name, FieldType::Memo, 0});
        } else if (type == QLatin1String("timestamp") || type == QLatin1String("date")) {
            fields.push_back({name, FieldType::DateTime, 0});
        } else {
            // Any other type raises this error, including array types and timestamptz; the message
            // gives the formatted type.
            throw EDatabaseError(
                QStringLiteral("the field '%1' has the type '%2', which is none of integer, bigint, double "
                               "precision, numeric, varchar(n), timestamp, date, text")
                    .arg(name, result.text(r, 3)));
        }
    }
    // A table with no live columns is refused.
    if (fields.empty())
        throw EDatabaseError(QStringLiteral("the table '%1' has no fields").arg(table.name));
    return fields;
}

std::vector<int> PgCatalog::primaryKey(const PgConnection& connection, const TableName& table)
{
    // indexes() sorts primary indexes first, so the first primary one found is returned. An empty
    // vector means none usable, including a primary key positionsOf rejected.
    for (const Index& index : indexes(connection, table)) {
        if (index.primary)
            return index.fields;
    }
    return {};
}

std::vector<PgCatalog::Index> PgCatalog::indexes(const PgConnection& connection, const TableName& table)
{
    // Attribute numbers are read once, so positionsOf gives positions in the same order fields()
    // uses.
    const std::vector<int> attributes = attributeNumbers(connection, table);
    // Partial and expression indexes are left out by the query. The rest come primary first, then
    // by name.
    const PgResult result =
        query(connection,
              QStringLiteral(
                  "SELECT c.relname, i.indkey::text, i.indisunique, i.indisprimary, i.indnkeyatts "
                  "FROM pg_index i "
                  "JOIN pg_class c ON c.oid = i.indexrelid WHERE i.indrelid = $1::oid "
                  "AND i.indpred IS NULL AND i.indexprs IS NULL ORDER BY i.indisprimary DESC, c.relname"),
              {oidText(table)});
    std::vector<Index> indexes;
    for (int r = 0; r < result.rows(); ++r) {
        auto positions = positionsOf(result.text(r, 1), attributes);
        if (!positions)
            continue;
        // Columns an index only carries along (INCLUDE) do not order it.
        positions->resize(std::min(positions->size(), std::size_t(result.text(r, 4).toInt())));
        indexes.push_back({result.text(r, 0), result.text(r, 2) == QLatin1String("t"),
                           result.text(r, 3) == QLatin1String("t"), *positions});
    }
    return indexes;
}

std::optional<std::vector<int>> PgCatalog::indexFields(const PgConnection& connection, const TableName& table,
                                                       const QString& indexName)
{
    for (const Index& index : indexes(connection, table)) {
        // Names are compared without regard to case. The first match in indexes() order wins.
        if (index.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return index.fields;
    }
    return std::nullopt;
}

} // namespace velorin::db
