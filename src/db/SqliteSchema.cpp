// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SqliteSchema.h"

#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace velorin::db {

// Keeps a reference to the connection, so the schema reader must not outlive it; the context
// string is the subject of every failure message that fail() throws.
SqliteSchema::SqliteSchema(const SqliteConnection& db, QString context)
    : m_db(db), m_context(std::move(context))
{
}

// Declared [[noreturn]]: the open is abandoned through TableStorage::failOpen, so no step after a
// call to fail() runs.
void SqliteSchema::fail(const QString& reason) const
{
    TableStorage::failOpen(m_context, reason);
}

std::optional<FieldDefinition> SqliteSchema::kindOf(const QString& name, const QString& declared,
                                                    bool autoIncrement)
{
    // Trimmed and upper-cased so that "  varchar(20) " and "VARCHAR(20)" map alike; the whole
    // declared type must match, so a type such as "BIGINT" or "UNSIGNED BIG INT" gives nullopt.
    const QString type = declared.trimmed().toUpper();
    // Only an INTEGER or INT field can become AutoIncrement; the flag is ignored for every other
    // type.
    if (type == QLatin1String("INTEGER") || type == QLatin1String("INT"))
        return FieldDefinition{name, autoIncrement ? FieldType::AutoIncrement : FieldType::Integer, 0};
    if (type == QLatin1String("DOUBLE") || type == QLatin1String("REAL") || type == QLatin1String("FLOAT") ||
        type == QLatin1String("NUMERIC"))
        return FieldDefinition{name, FieldType::Number, 0};
    if (type == QLatin1String("TIMESTAMP") || type == QLatin1String("DATETIME"))
        return FieldDefinition{name, FieldType::DateTime, 0};
    if (type == QLatin1String("TEXT") || type == QLatin1String("CLOB"))
        return FieldDefinition{name, FieldType::Memo, 0};
    // Example: "VARCHAR(40)" leaves the rest "(40)" and gives Text of size 40; "CHAR(10)" fails
    // the first prefix and matches the second; "CHARACTER(5)" leaves "ACTER(5)", which does not
    // start with a parenthesis.
    for (const QLatin1String prefix : {QLatin1String("VARCHAR"), QLatin1String("CHAR")}) {
        if (!type.startsWith(prefix))
            continue;
        const QString rest = type.mid(prefix.size()).trimmed();
        if (rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'))) {
            bool ok = false;
            // The text between the parentheses must be a whole positive number: "(0)", "(-3)" or
            // "(10,2)" fall through to nullopt.
            const int size = rest.mid(1, rest.size() - 2).trimmed().toInt(&ok);
            if (ok && size > 0)
                return FieldDefinition{name, FieldType::Text, size};
        }
    }
    // Any other declared type, including an empty one, is unknown to the engine.
    return std::nullopt;
}

std::vector<FieldDefinition> SqliteSchema::readFields(QString& name) const
{
    // COLLATE NOCASE on the bound name lets "Customers" find a table stored as "customers".
    SqliteStatement master(
        m_db.handle(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND name=?1 "
                                      "COLLATE NOCASE"));
    if (!master.statement())
        fail(m_db.errorReason());
    master.bindText(1, name);
    const int rc = master.step();
    // SQLITE_DONE means no matching table; any other code is an engine error, and because fail()
    // never returns, only that case reaches the second call.
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE)
            fail(QStringLiteral("the file holds no table named '%1'").arg(name));
        fail(m_db.errorReason());
    }
    // From here on the caller's name holds the file's own spelling, so every statement built from
    // it names the table exactly.
    name = master.columnText(0);
    // The engine keeps records by their row id, which such tables lack.
    static const QRegularExpression withoutRowid(QStringLiteral("\\)\\s*WITHOUT\\s+ROWID\\s*;?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Matched against the CREATE statement: a closing parenthesis, then WITHOUT ROWID, then an
    // optional semicolon and spaces at its very end.
    if (withoutRowid.match(master.columnText(1)).hasMatch())
        fail(QStringLiteral("the table '%1' is declared WITHOUT ROWID, which is not supported").arg(name));
    // Searched anywhere in the CREATE statement; it is applied only to the primary-key fields
    // below.
    const bool autoIncrement =
        master.columnText(1).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);

    // table_info gives one row per column: column 1 the name, 2 the declared type, 5 the column's
    // position in the primary key, or 0 when it is not part of it.
    SqliteStatement info(m_db.handle(),
                         QStringLiteral("PRAGMA table_info(%1)").arg(SqliteConnection::quoted(name)));
    if (!info.statement())
        fail(m_db.errorReason());
    std::vector<FieldDefinition> fields;
    while (info.step() == SQLITE_ROW) {
        const QString fieldName = info.columnText(1);
        const QString declared = info.columnText(2);
        const bool primaryKey = info.columnInt64(5) != 0;
        const auto kind = kindOf(fieldName, declared, autoIncrement && primaryKey);
        // A single field of unknown type stops the open, naming that field and its declared type.
        if (!kind)
            fail(QStringLiteral("the field '%1' has the type '%2', which is none of INTEGER, DOUBLE, "
                                "VARCHAR(n), TIMESTAMP, TEXT")
                     .arg(fieldName, declared));
        fields.push_back(*kind);
    }
    if (fields.empty())
        fail(QStringLiteral("the table '%1' has no fields").arg(name));
    return fields;
}

std::vector<int> SqliteSchema::readIndex(const QString& table, const QString& indexName, int fieldCount) const
{
    // Filled with table column ids in the index's key order.
    std::vector<int> indexFields;
    SqliteStatement list(m_db.handle(),
                         QStringLiteral("PRAGMA index_list(%1)").arg(SqliteConnection::quoted(table)));
    QString found;
    while (list.statement() && list.step() == SQLITE_ROW) {
        const QString name = list.columnText(1);
        if (name.compare(indexName, Qt::CaseInsensitive) == 0)
            found = name;
    }
    if (found.isEmpty())
        fail(QStringLiteral("the table has no index '%1'").arg(indexName));
    SqliteStatement columnsOfIndex(
        m_db.handle(), QStringLiteral("PRAGMA index_info(%1)").arg(SqliteConnection::quoted(found)));
    while (columnsOfIndex.statement() && columnsOfIndex.step() == SQLITE_ROW) {
        // Column 1 of index_info is the table column id; an expression (-2), the row id (-1) and
        // any id not below fieldCount are left out.
        const auto cid = columnsOfIndex.columnInt64(1);
        if (cid >= 0 && cid < fieldCount)
            indexFields.push_back(int(cid));
    }
    // An index built only of expressions or the row id gives no field and fails here.
    if (indexFields.empty())
        fail(QStringLiteral("the index '%1' has no field of the table").arg(indexName));
    return indexFields;
}

} // namespace velorin::db
