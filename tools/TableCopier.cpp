// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TableCopier.h"

#include "TableWriter.h"
#include "ToolError.h"
#include "db/Aliases.h"
#include "db/PgCatalog.h"
#include "db/PgConnection.h"
#include "db/PgValues.h"
#include "db/SqliteConnection.h"
#include "db/SqliteStatement.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"

#include <QFileInfo>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace velorin::tools {

namespace {

using db::FieldDefinition;
using db::FieldType;
using db::PgCatalog;
using db::PgConnection;
using Row = std::vector<std::optional<QString>>;
using RowSink = std::function<void(const Row&)>;

// What is copied besides the records. Values travel as text: whole numbers in decimal,
// numbers with '.' at full precision, date-times in ISO 8601.
struct Shape
{
    // The fields in table order; every position in primaryKey and in an index's fields is an index
    // into this list.
    std::vector<FieldDefinition> fields;
    // Positions of the key's fields in key order, for example {2, 0} for a key declared on the
    // third field and then the first; empty when the table has no primary key.
    std::vector<int> primaryKey;
    // Secondary indexes only: the primary key is part of the table.
    std::vector<PgCatalog::Index> indexes;
};

// Every failure names the table it concerns.
[[noreturn]] void fail(const TableCopier::Place& place, const QString& reason)
{
    // The message reads "<place>: <reason>"; for a server place, describe() leaves the connection
    // string out.
    throw ToolError(QStringLiteral("%1: %2").arg(place.describe(), reason));
}

// Each entry of `positions` must be an index into `fields`; the names are quoted with SQLite's or
// PostgreSQL's quoting, whichever `quote` is, and joined with ", ".
QString quotedList(const std::vector<FieldDefinition>& fields, const std::vector<int>& positions,
                   QString (*quote)(const QString&))
{
    QStringList names;
    for (int position : positions)
        names << quote(fields[std::size_t(position)].name);
    return names.join(QStringLiteral(", "));
}

// Every position from 0 to count - 1, for example {0, 1, 2} for three fields, used to name all
// fields in table order.
std::vector<int> allPositions(std::size_t count)
{
    std::vector<int> positions(count);
    for (std::size_t i = 0; i < count; ++i)
        positions[i] = int(i);
    return positions;
}

// ---------------------------------------------------------------------------------------
// A table file

class FileSource
{
public:
    // Reads the field definitions through db::Table and closes it again, then opens the same file
    // read-only in SQLite to find the stored table name, key and indexes; m_db stays open for
    // rows().
    explicit FileSource(const TableCopier::Place& place) : m_place(place)
    {
        const QFileInfo info(place.file);
        // Opened as the program opens it, so that only what the engine accepts is copied.
        db::Aliases aliases;
        // The alias "source" names the file's folder, so the table is opened by that alias and the
        // file's name, as any other table.
        aliases.add(QStringLiteral("source"), info.absolutePath());
        db::Table table;
        table.setAliases(aliases);
        table.setDatabaseName(QStringLiteral("source"));
        table.setTableName(info.fileName());
        table.setReadOnly(true);
        try {
            // An engine error becomes a ToolError with the engine's own message.
            table.open();
        } catch (const EDatabaseError& e) {
            throw ToolError(e.message());
        }
        for (int i = 0; i < table.fieldCount(); ++i) {
            const db::Field* field = table.field(i);
            m_shape.fields.push_back({field->fieldName(), field->dataType(), field->size()});
        }
        table.close();

        // The second, direct connection is the one every later query of this source uses.
        if (!m_db.open(info.absoluteFilePath(), db::SqliteConnection::Mode::ReadOnly))
            fail(m_place, m_db.errorMessage());
        // The table is found by the file's stem without regard to case, so a file "Parts.db" finds
        // a table "parts"; the stored spelling goes into m_name for every later query.
        db::SqliteStatement name(
            m_db.handle(),
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
        name.bindText(1, info.completeBaseName());
        // A file with no table of that name fails with SQLite's last message.
        if (name.step() != SQLITE_ROW)
            fail(m_place, m_db.errorMessage());
        m_name = name.columnText(0);
        // readKeys needs m_name and the field list, so it runs last.
        readKeys();
    }

    const Shape& shape() const { return m_shape; }

    // Columns are selected in field order, so column f of the result is field f of the shape;
    // records come in rowid order.
    void rows(const RowSink& sink) const
    {
        db::SqliteStatement select(m_db.handle(),
                                   QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                       .arg(quotedList(m_shape.fields, allPositions(m_shape.fields.size()),
                                                       &db::SqliteConnection::quoted),
                                            db::SqliteConnection::quoted(m_name)));
        if (!select.statement())
            fail(m_place, m_db.errorMessage());
        // One row is reused for every record: the sink must take what it needs before it returns.
        Row row(m_shape.fields.size());
        int rc = SQLITE_ROW;
        while ((rc = select.step()) == SQLITE_ROW) {
            for (std::size_t f = 0; f < row.size(); ++f) {
                // Chosen by what each value holds, not by the declared type: a float keeps 17
                // significant digits so the double reads back the same, for example 0.1 becomes
                // "0.10000000000000001"; text and anything else is read as text.
                switch (select.columnType(int(f))) {
                case SQLITE_NULL:
                    row[f].reset();
                    break;
                case SQLITE_INTEGER:
                    row[f] = QString::number(select.columnInt64(int(f)));
                    break;
                case SQLITE_FLOAT:
                    row[f] = QString::number(select.columnDouble(int(f)), 'g', 17);
                    break;
                default:
                    row[f] = select.columnText(int(f));
                    break;
                }
            }
            sink(row);
        }
        // The loop stops at any step result other than a row; only SQLITE_DONE means every record
        // was read.
        if (rc != SQLITE_DONE)
            fail(m_place, m_db.errorMessage());
    }

private:
    int position(std::int64_t cid) const
    {
        return cid >= 0 && cid < std::int64_t(m_shape.fields.size()) ? int(cid) : -1;
    }

    void readKeys()
    {
        db::SqliteStatement info(
            m_db.handle(), QStringLiteral("PRAGMA table_info(%1)").arg(db::SqliteConnection::quoted(m_name)));
        std::vector<std::pair<std::int64_t, int>> key;
        while (info.step() == SQLITE_ROW) {
            // Column 5 of table_info is 0 for a field outside the primary key, else its 1-based
            // place in the key.
            if (info.columnInt64(5) > 0)
                key.emplace_back(info.columnInt64(5), position(info.columnInt64(0)));
        }
        // Sorting by that place gives the key's declared order: with PRIMARY KEY (b, a), b has 1
        // and a has 2, so the key reads {b, a}.
        std::sort(key.begin(), key.end());
        for (const auto& [order, field] : key)
            m_shape.primaryKey.push_back(field);

        db::SqliteStatement list(
            m_db.handle(), QStringLiteral("PRAGMA index_list(%1)").arg(db::SqliteConnection::quoted(m_name)));
        std::vector<PgCatalog::Index> indexes;
        // Columns of index_list: 1 the name, 2 whether unique, 3 how it was made, 4 whether
        // partial.
        while (list.step() == SQLITE_ROW) {
            // The primary key comes with the table; a partial index holds only some records.
            if (list.columnText(3) == QLatin1String("pk") || list.columnInt64(4) != 0)
                continue;
            // Only the name and uniqueness are known here; the fields are read from index_info
            // below.
            indexes.push_back({list.columnText(1), list.columnInt64(2) != 0, false, {}});
        }
        for (PgCatalog::Index& index : indexes) {
            db::SqliteStatement columns(
                m_db.handle(),
                QStringLiteral("PRAGMA index_info(%1)").arg(db::SqliteConnection::quoted(index.name)));
            bool plain = true;
            // index_info yields the index's columns in index order; its column 1 is the table
            // column's id.
            while (columns.step() == SQLITE_ROW) {
                const int field = position(columns.columnInt64(1));
                plain = plain && field >= 0;
                index.fields.push_back(field);
            }
            // An index on an expression has no field to name.
            if (plain && !index.fields.empty())
                m_shape.indexes.push_back(index);
        }
        // Listed newest first; made again in the order they were made.
        std::reverse(m_shape.indexes.begin(), m_shape.indexes.end());
    }

    TableCopier::Place m_place;
    Shape m_shape;
    QString m_name;
    db::SqliteConnection m_db;
};

// INTEGER PRIMARY KEY is written only for a key of one field, where the column becomes SQLite's
// row number and AUTOINCREMENT is allowed; any other key field gets a plain type and the key goes
// into a separate PRIMARY KEY clause.
QString sqliteType(const FieldDefinition& field, bool soleKey)
{
    switch (field.type) {
    case FieldType::Integer:
        return soleKey ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("INTEGER");
    case FieldType::AutoIncrement:
        return soleKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER");
    case FieldType::Number:
        return QStringLiteral("DOUBLE");
    case FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldType::DateTime:
        return QStringLiteral("TIMESTAMP");
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    }
    // Reached only for a type the switch does not list; the column then has no declared type.
    return {};
}

// Builds the table in TableWriter's temporary file: records first, then indexes, then finish with
// a WAL journal and a rename that refuses to replace anything.
TableCopier::Report writeFile(const TableCopier::Place& target, const Shape& shape,
                              const std::function<void(const RowSink&)>& rows)
{
    // Checked before any work; install's NoReplace still refuses a file that appears while the
    // copy runs.
    if (QFileInfo::exists(target.file))
        fail(target, QStringLiteral("it already exists; it may hold real records, so it is not replaced"));
    const auto& fields = shape.fields;
    // True only for a key of one Integer or AutoIncrement field: a key {0} on an Integer field
    // "id" gives the column "id" INTEGER PRIMARY KEY and no separate clause.
    const bool soleIntegerKey = shape.primaryKey.size() == 1 &&
                                (fields[std::size_t(shape.primaryKey[0])].type == FieldType::Integer ||
                                 fields[std::size_t(shape.primaryKey[0])].type == FieldType::AutoIncrement);
    QStringList columns;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const bool soleKey = soleIntegerKey && shape.primaryKey[0] == int(f);
        columns << db::SqliteConnection::quoted(fields[f].name) + QLatin1Char(' ') +
                       sqliteType(fields[f], soleKey);
    }
    if (!shape.primaryKey.empty() && !soleIntegerKey)
        columns << QStringLiteral("PRIMARY KEY (%1)")
                       .arg(quotedList(fields, shape.primaryKey, &db::SqliteConnection::quoted));
    TableWriter writer(target.file, columns.join(QStringLiteral(", ")));
    // The parameters are ?1 to ?n in field order, so field f binds to parameter f + 1.
    auto& insert = writer.insert(
        quotedList(fields, allPositions(fields.size()), &db::SqliteConnection::quoted), int(fields.size()));
    TableCopier::Report report;
    rows([&](const Row& row) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const int parameter = int(f) + 1;
            if (!row[f]) {
                insert.bindNull(parameter);
                continue;
            }
            // Stays true for the types that bind as text.
            bool ok = true;
            switch (fields[f].type) {
            case FieldType::Integer:
            case FieldType::AutoIncrement:
                // Values arrive as text from either source and are turned back into the field's
                // type here.
                insert.bindInt64(parameter, row[f]->toLongLong(&ok));
                break;
            case FieldType::Number:
                insert.bindDouble(parameter, row[f]->toDouble(&ok));
                break;
            case FieldType::DateTime:
                insert.bindText(parameter, db::PgValues::isoDateTime(*row[f]));
                break;
            default:
                insert.bindText(parameter, *row[f]);
                break;
            }
            // A value that does not convert ends the copy; the exception unwinds through `writer`,
            // whose destructor removes the temporary file.
            if (!ok)
                fail(target, QStringLiteral("the value '%1' of the field '%2' is not a number")
                                 .arg(*row[f], fields[f].name));
        }
        writer.insertRow();
        ++report.records;
    });
    // Counts renamed indexes: on a table "parts", two indexes named sqlite_autoindex_... become
    // parts_key1 and parts_key2.
    int made = 0;
    for (const PgCatalog::Index& index : shape.indexes) {
        // Names beginning with sqlite_ are SQLite's own.
        const QString name = index.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
                                 ? QStringLiteral("%1_key%2").arg(writer.tableName()).arg(++made)
                                 : index.name;
        // Indexes are made after all records are in.
        writer.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                             db::SqliteConnection::quoted(name),
                             db::SqliteConnection::quoted(writer.tableName()),
                             quotedList(fields, index.fields, &db::SqliteConnection::quoted)));
        ++report.indexes;
    }
    // Commits, makes the file durable and switches it to WAL before it takes the target's name.
    writer.finish(TableWriter::Journal::Wal);
    writer.install(TableWriter::Placement::NoReplace);
    return report;
}

// ---------------------------------------------------------------------------------------
// A table on a server

void connect(PgConnection& connection, const TableCopier::Place& place)
{
    // A non-empty answer describes what is wrong with the connection string and ends the copy
    // before any connection is tried.
    const QString problem = db::Aliases::serverProblem(place.connection);
    if (!problem.isEmpty())
        fail(place, QStringLiteral("the connection string %1").arg(problem));
    if (!connection.open(place.connection))
        fail(place, QStringLiteral("cannot connect to the server: %1").arg(connection.errorMessage()));
}

class ServerSource
{
public:
    // The catalog gives the fields and every index; the one marked primary supplies the key, the
    // others become secondary indexes.
    explicit ServerSource(const TableCopier::Place& place) : m_place(place)
    {
        connect(m_connection, place);
        try {
            // m_table keeps the name as the catalog found it; rows() names the table by
            // m_table.sql().
            const auto table = PgCatalog::findTable(m_connection, place.table);
            if (!table)
                fail(place, QStringLiteral("the server has no table of that name"));
            m_table = *table;
            m_shape.fields = PgCatalog::fields(m_connection, m_table);
            for (PgCatalog::Index& index : PgCatalog::indexes(m_connection, m_table)) {
                if (index.primary)
                    m_shape.primaryKey = index.fields;
                else
                    m_shape.indexes.push_back(std::move(index));
            }
        } catch (const EDatabaseError& e) {
            // Catalog errors are reported with the place, as every other failure.
            fail(place, e.message());
        }
    }

    const Shape& shape() const { return m_shape; }

    void rows(const RowSink& sink) const
    {
        const auto& fields = m_shape.fields;
        // Without a key, records are read in ctid order, the order of their place in the table's
        // storage.
        const QString order = m_shape.primaryKey.empty()
                                  ? QStringLiteral("ctid")
                                  : quotedList(fields, m_shape.primaryKey, &PgConnection::quoted);
        // Read in one snapshot, by the key, so a table in use copies as it was at one moment.
        const auto result =
            m_connection.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(quotedList(fields, allPositions(fields.size()), &PgConnection::quoted),
                                       m_table.sql(), order));
        if (!result.ok())
            fail(m_place, result.errorMessage());
        Row row(fields.size());
        for (int r = 0; r < result.rows(); ++r) {
            for (std::size_t f = 0; f < fields.size(); ++f) {
                // Values stay in the server's text form; the writer converts them by field type.
                if (result.isNull(r, int(f)))
                    row[f].reset();
                else
                    row[f] = result.text(r, int(f));
            }
            sink(row);
        }
    }

private:
    TableCopier::Place m_place;
    PgConnection m_connection;
    PgCatalog::TableName m_table;
    Shape m_shape;
};

// Text keeps its width; Integer and AutoIncrement both become bigint.
QString serverType(const FieldDefinition& field)
{
    switch (field.type) {
    case FieldType::Integer:
        // The files' whole numbers are 64-bit.
        return QStringLiteral("bigint");
    case FieldType::AutoIncrement:
        // By default, not always: the copied records keep their numbers.
        return QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY");
    case FieldType::Number:
        return QStringLiteral("double precision");
    case FieldType::Text:
        return QStringLiteral("varchar(%1)").arg(field.size);
    case FieldType::DateTime:
        return QStringLiteral("timestamp");
    case FieldType::Memo:
        return QStringLiteral("text");
    }
    return {};
}

// One value in COPY's text format.
void appendCopyValue(QByteArray& out, const std::optional<QString>& value)
{
    // \N is COPY's mark for NULL.
    if (!value) {
        out += "\\N";
        return;
    }
    // Only backslash, tab, newline and carriage return are escaped, so a value never reads as a
    // column or row separator: "a<tab>b" becomes a\tb; every other UTF-8 byte passes as it is.
    const QByteArray bytes = value->toUtf8();
    for (const char c : bytes) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
            break;
        }
    }
}

// On a broken connection the connection's message is the one that says why.
void runOrFail(PgConnection& connection, const TableCopier::Place& place, const QString& sql,
               const PgConnection::Values& values = {})
{
    const auto result = connection.exec(sql, values);
    if (!result.ok())
        fail(place, connection.isBroken() ? connection.errorMessage() : result.errorMessage());
}

// Makes the table in the transaction open on `connection`; the caller commits.
TableCopier::Report writeServerTable(PgConnection& connection, const TableCopier::Place& target,
                                     const Shape& shape, const std::function<void(const RowSink&)>& rows)
{
    // Checked inside the caller's transaction, before CREATE TABLE.
    try {
        if (const auto existing = PgCatalog::findTable(connection, target.table))
            fail(target,
                 QStringLiteral("the server already has a table '%1'; it may hold real records, so it is "
                                "not replaced")
                     .arg(existing->name));
    } catch (const EDatabaseError& e) {
        fail(target, e.message());
    }
    const auto& fields = shape.fields;
    const QString table = PgConnection::quoted(target.table);
    QStringList columns;
    for (const FieldDefinition& field : fields)
        columns << PgConnection::quoted(field.name) + QLatin1Char(' ') + serverType(field);
    // On the server the key is always a table constraint, whatever the field types.
    if (!shape.primaryKey.empty())
        columns << QStringLiteral("PRIMARY KEY (%1)")
                       .arg(quotedList(fields, shape.primaryKey, &PgConnection::quoted));
    runOrFail(connection, target,
              QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));

    const QString names = quotedList(fields, allPositions(fields.size()), &PgConnection::quoted);
    // Records go in through COPY in its text format, one line per record, fields separated by
    // tabs.
    if (!connection.beginCopy(QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, names)))
        fail(target, connection.errorMessage());
    TableCopier::Report report;
    QByteArray chunk;
    rows([&](const Row& row) {
        for (std::size_t f = 0; f < row.size(); ++f) {
            if (f > 0)
                chunk += '\t';
            appendCopyValue(chunk, row[f]);
        }
        chunk += '\n';
        ++report.records;
        // Lines gather into chunks of at least 256 KiB before being sent: with 1000-byte lines,
        // the 263rd line brings a chunk to 263000 bytes and it is sent.
        if (chunk.size() >= 256 * 1024) {
            if (!connection.putCopyData(chunk))
                fail(target, connection.errorMessage());
            chunk.clear();
        }
    });
    // Sends what is left after the last full chunk.
    if (!chunk.isEmpty() && !connection.putCopyData(chunk))
        fail(target, connection.errorMessage());
    // endCopy carries the server's verdict on the whole COPY, including rows it refused.
    const auto copied = connection.endCopy();
    if (!copied.ok())
        fail(target, connection.isBroken() ? connection.errorMessage() : copied.errorMessage());

    // Indexes are made after the data is loaded.
    for (const PgCatalog::Index& index : shape.indexes) {
        runOrFail(connection, target,
                  QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                           PgConnection::quoted(index.name), table,
                           quotedList(fields, index.fields, &PgConnection::quoted)));
        ++report.indexes;
    }
    // New records are numbered on from the highest copied number.
    for (const FieldDefinition& field : fields) {
        if (field.type != FieldType::AutoIncrement)
            continue;
        // pg_get_serial_sequence finds the identity's sequence from the quoted table name and the
        // field's name; setval with false makes the next number exactly max + 1: a highest copied
        // 41 gives 42, an empty table gives 1.
        runOrFail(
            connection, target,
            QStringLiteral("SELECT setval(pg_get_serial_sequence($1, $2), coalesce(max(%1), 0) + 1, false) "
                           "FROM %2")
                .arg(PgConnection::quoted(field.name), table),
            {table, field.name});
    }
    return report;
}

void commit(PgConnection& connection, const TableCopier::Place& place)
{
    // COMMIT can succeed as a command yet report ROLLBACK, so the status text is checked too.
    const auto result = connection.exec(QStringLiteral("COMMIT"));
    // A transaction that failed earlier ends in ROLLBACK here.
    if (!result.ok() || result.commandStatus() != QLatin1String("COMMIT"))
        fail(place, QStringLiteral("the transaction was not committed: %1")
                        .arg(connection.isBroken() ? connection.errorMessage() : result.errorMessage()));
}

} // namespace

// Any text not beginning with "server:" is a file path, taken as it stands.
TableCopier::Place TableCopier::Place::parse(const QString& text)
{
    Place place;
    if (!text.startsWith(QLatin1String("server:"))) {
        place.file = text;
        return place;
    }
    // The table follows the last colon: a connection string may hold colons of its own.
    const int last = text.lastIndexOf(QLatin1Char(':'));
    // "server:a:b:c" gives the connection "a:b" and the table "c"; "server::t" gives an empty
    // connection and fails; "server:x" has its last colon at 6 and fails.
    place.connection = text.mid(7, last - 7);
    place.table = text.mid(last + 1);
    if (last < 7 || place.connection.isEmpty() || place.table.isEmpty())
        throw ToolError(QStringLiteral("'%1' names no server table: write server:CONNINFO:TABLE").arg(text));
    return place;
}

QString TableCopier::Place::describe() const
{
    // A file place prints its path as given.
    if (!onServer())
        return file;
    // Without the connection string, which may say more than the user wants printed.
    return QStringLiteral("server table '%1'").arg(table);
}

// Exactly one of the two sources is made; a failure while it is opened ends the copy before the
// target is touched.
TableCopier::Report TableCopier::copy(const Place& source, const Place& target)
{
    std::unique_ptr<FileSource> fileSource;
    std::unique_ptr<ServerSource> serverSource;
    if (source.onServer())
        serverSource = std::make_unique<ServerSource>(source);
    else
        fileSource = std::make_unique<FileSource>(source);
    // The reference stays valid because the source lives until this function returns.
    const Shape& shape = serverSource ? serverSource->shape() : fileSource->shape();
    const auto rows = [&](const RowSink& sink) {
        if (serverSource)
            serverSource->rows(sink);
        else
            fileSource->rows(sink);
    };
    if (!target.onServer())
        return writeFile(target, shape, rows);
    PgConnection connection;
    connect(connection, target);
    // The server table is made in one transaction; an exception before commit() leaves it
    // uncommitted.
    runOrFail(connection, target, QStringLiteral("BEGIN"));
    const Report report = writeServerTable(connection, target, shape, rows);
    commit(connection, target);
    return report;
}

// One connection and one transaction for all files; each file is opened only when its turn comes,
// and a failure on any file leaves every table uncommitted.
std::vector<TableCopier::Report> TableCopier::copyFilesToServer(const QStringList& files,
                                                                const QString& connectionString)
{
    PgConnection connection;
    Place server;
    server.connection = connectionString;
    connect(connection, server);
    runOrFail(connection, server, QStringLiteral("BEGIN"));
    std::vector<Report> reports;
    for (const QString& file : files) {
        Place source;
        source.file = file;
        Place target = server;
        // The table is named after the file's stem up to its last dot: "parts.db" gives "parts",
        // "a.b.db" gives "a.b".
        target.table = QFileInfo(file).completeBaseName();
        const FileSource reader(source);
        reports.push_back(writeServerTable(connection, target, reader.shape(),
                                           [&](const RowSink& sink) { reader.rows(sink); }));
    }
    commit(connection, server);
    return reports;
}

} // namespace velorin::tools
