// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SqliteTableStorage.h"

#include "NumberText.h"
#include "RecordStore.h"
#include "SqliteOrderedRecords.h"
#include "SqliteSchema.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "runtime/EDatabaseError.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace velorin::db {

namespace {

// A missing value (nullopt) is always stored as SQL NULL, whatever the field type.
void bindValue(SqliteStatement& statement, int parameter, FieldType type, const std::optional<QString>& value)
{
    if (!value) {
        statement.bindNull(parameter);
        return;
    }
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        // Converted with QString::toLongLong; the value binds as a 64-bit integer.
        statement.bindInt64(parameter, value->toLongLong());
        break;
    case FieldType::Number: {
        bool ok = false;
        // Example: "3.5" is bound as the double 3.5; "abc" is bound as text.
        const double number = NumberText::toDouble(*value, &ok);
        // Text that is no number is stored as it is, never as 0.
        if (ok)
            statement.bindDouble(parameter, number);
        else
            statement.bindText(parameter, *value);
        break;
    }
    // Text, Memo, DateTime and any other type are bound as text.
    default:
        statement.bindText(parameter, *value);
        break;
    }
}

// Turns one result column into the engine's text form: INTEGER 42 becomes "42", a REAL goes
// through NumberText::fromDouble, and TEXT or BLOB is appended as its raw UTF-8 bytes with their
// length.
void appendValue(Column& column, sqlite3_stmt* stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_NULL:
        column.appendNull();
        break;
    case SQLITE_INTEGER:
        column.append(QString::number(sqlite3_column_int64(stmt, c)));
        break;
    case SQLITE_FLOAT:
        column.append(NumberText::fromDouble(sqlite3_column_double(stmt, c)));
        break;
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        column.appendUtf8(text, std::size_t(sqlite3_column_bytes(stmt, c)));
        break;
    }
    }
}

} // namespace

void SqliteTableStorage::fail(const QString& reason) const
{
    // Throws the open failure under this table's context; never returns.
    failOpen(context(), reason);
}

// m_sqlName starts as the file's stem and is replaced with the table's stored spelling when
// fields() runs. A failed open throws from the constructor, so no half-open storage exists.
SqliteTableStorage::SqliteTableStorage(TableFile file, QString context)
    : TableStorage(std::move(context)), m_file(std::move(file)), m_sqlName(m_file.stem())
{
    if (!m_db.open(m_file.path(),
                   m_file.writable() ? SqliteConnection::Mode::ReadWrite : SqliteConnection::Mode::ReadOnly))
        fail(m_db.errorReason());
    // Another connection's lock is waited on for up to 500 ms before SQLITE_BUSY comes back, which
    // writeFailure reports as a lock by another program.
    sqlite3_busy_timeout(m_db.handle(), 500);
}

SqliteTableStorage::~SqliteTableStorage()
{
    // Only when the file or its journal changed since they were noted does the connection close
    // the special way below; in every other case the usual close stands.
    if (!m_db.isOpen() || !m_file.writable() || writeTargetChange().isEmpty())
        return;
    // Closing as usual would fold the journal into the file through this connection, then
    // delete the journal by its name, which may be another file's by now. The fold goes
    // through the connection's own descriptors to the file it belongs to; only the journal
    // files that are still this connection's are removed.
    m_recordRead.reset();
    // TRUNCATE writes the whole log into the database and truncates the log to zero bytes.
    m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // Set after the checkpoint and before close, so the close itself does no checkpoint of its
    // own.
    sqlite3_db_config(m_db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    m_db.close();
    m_file.removeOwnJournal();
}

QString SqliteTableStorage::readOnlyReason() const
{
    // An empty result means the table may be written; an unwritable file is reported before a
    // network file system.
    if (!m_file.writable())
        return QStringLiteral("the table is read-only: its file or folder cannot be written");
    if (!m_file.networkFileSystem().isEmpty())
        return QStringLiteral("its folder is on a network file system (%1), where SQLite tables cannot be "
                              "written safely; keep records that several workstations share on a database "
                              "server (README, section \"Several workstations\")")
            .arg(m_file.networkFileSystem());
    return {};
}

void SqliteTableStorage::checkUnchanged() const
{
    // Reads are refused once the file at this path is no longer the one found at open.
    const QString change = m_file.changeSinceFound();
    if (!change.isEmpty())
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(context(), change));
}

std::unique_ptr<OrderedRecords> SqliteTableStorage::orderedRecords(const std::vector<FieldDefinition>& fields)
{
    // Uses m_sqlName, which holds the table's stored spelling once fields() has run.
    return SqliteOrderedRecords::open(m_db.handle(), m_sqlName, fields, context());
}

std::unique_ptr<TableStorage> SqliteTableStorage::openAnother() const
{
    // A second connection to the same path; it may be used alongside this one.
    auto other = std::make_unique<SqliteTableStorage>(m_file, context());
    // Opened by path: it must have found the file this storage holds open.
    if (!m_file.changeSinceFound().isEmpty())
        return nullptr;
    // Copied so the new storage uses the resolved table name without reading the schema again.
    other->m_sqlName = m_sqlName;
    return other;
}

void SqliteTableStorage::interrupt()
{
    // Makes any statement running on this connection stop with SQLITE_INTERRUPT; the read loops
    // then throw. SQLite allows this call from another thread.
    sqlite3_interrupt(m_db.handle());
}

// Reads the row id and one field in the order selectSql gives (index fields, then row id), handing
// each value's leading characters to test until it returns false or the rows run out.
void SqliteTableStorage::scanIds(const std::vector<FieldDefinition>& fields,
                                 const std::vector<int>& indexFields, int field, qsizetype characters,
                                 const std::function<bool(RecordId, QStringView)>& test)
{
    std::vector<bool> wanted(fields.size(), false);
    wanted[std::size_t(field)] = true;
    SqliteStatement rows(m_db.handle(), selectSql(fields, indexFields, wanted));
    if (!rows.statement())
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(context(), m_db.errorMessage()));
    sqlite3_stmt* stmt = rows.statement();
    // Three UTF-8 bytes give at least one UTF-16 unit: enough bytes for the characters asked.
    const std::size_t bytes = characters < 0 ? std::size_t(-1) : std::size_t(characters) * 3 + 3;
    QString buffer;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // NULL and empty text reach the test alike, as an empty view.
        if (sqlite3_column_type(stmt, 1) == SQLITE_NULL)
            buffer.clear();
        else
            columnPrefix(stmt, 1, bytes, buffer);
        // The test returning false stops the scan; the statement is finalised when rows leaves
        // scope.
        if (!test(sqlite3_column_int64(stmt, 0), QStringView(buffer)))
            return;
    }
    if (rc != SQLITE_DONE)
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(context(), m_db.errorMessage()));
}

void SqliteTableStorage::columnPrefix(sqlite3_stmt* stmt, int column, std::size_t bytes, QString& buffer)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // Cut at a byte count, the text may hold more characters than asked, and a multi-byte sequence
    // split at the end decodes as a replacement character.
    const auto size = std::min(std::size_t(sqlite3_column_bytes(stmt, column)), bytes);
    buffer = QString::fromUtf8(text, qsizetype(size));
}

QString SqliteTableStorage::selectSql(const std::vector<FieldDefinition>& fields,
                                      const std::vector<int>& indexFields,
                                      const std::vector<bool>& wanted) const
{
    // Column 0 is always the row id; the chosen fields follow in table order, and an empty wanted
    // list chooses every field.
    QStringList select{QStringLiteral("rowid")};
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (wanted.empty() || wanted[f])
            select << SqliteConnection::quoted(fields[f].name);
    }
    QStringList orderBy;
    for (int index : indexFields)
        orderBy << SqliteConnection::quoted(fields[std::size_t(index)].name);
    // The row id ends the sort so that records equal in the index keep one fixed order. Example:
    // fields a,b,c, index [2], wanted only b gives SELECT rowid,"b" FROM "t" ORDER BY "c",rowid
    // with quoted names.
    orderBy << QStringLiteral("rowid");
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(select.join(QLatin1Char(',')), SqliteConnection::quoted(m_sqlName),
             orderBy.join(QLatin1Char(',')));
}

// The statement must list rows in the order the store was loaded; each row is matched by row id
// against the store record at the same position, and row receives that record's number.
void SqliteTableStorage::stepInLoadOrder(const QString& sql, const RecordStore& store,
                                         const std::function<void(std::uint32_t, sqlite3_stmt*)>& row) const
{
    SqliteStatement rows(m_db.handle(), sql);
    if (!rows.statement())
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(context(), m_db.errorMessage()));
    sqlite3_stmt* stmt = rows.statement();
    const std::vector<std::uint32_t>& order = store.order();
    std::size_t position = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // A row beyond the loaded count, or with another row id at its position, means records
        // were added, removed or reordered since the load.
        if (position >= order.size() || store.rowid(order[position]) != sqlite3_column_int64(stmt, 0))
            throw EDatabaseError(
                QStringLiteral("Cannot read %1: its records changed while the table was open")
                    .arg(context()));
        row(order[position], stmt);
        ++position;
    }
    if (rc != SQLITE_DONE)
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(context(), m_db.errorMessage()));
    // Fewer rows than loaded means records were deleted meanwhile.
    if (position != order.size())
        throw EDatabaseError(
            QStringLiteral("Cannot read %1: its records changed while the table was open").arg(context()));
}

std::vector<FieldDefinition> SqliteTableStorage::fields()
{
    // readFields rewrites m_sqlName to the table's stored spelling.
    std::vector<FieldDefinition> fields = SqliteSchema(m_db, context()).readFields(m_sqlName);
    // Read once: a file in write-ahead mode has its journal open now.
    m_file.noteJournal();
    return fields;
}

std::vector<int> SqliteTableStorage::indexFields(const QString& indexName, int fieldCount)
{
    return SqliteSchema(m_db, context()).readIndex(m_sqlName, indexName, fieldCount);
}

// Fills the store with the row ids and chosen fields of every record, in index order, or in a
// covering index's order, then resets the store's order to the read order.
void SqliteTableStorage::load(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                              RecordStore& store, const std::vector<bool>& wanted)
{
    // Sizing the buffers once from the file keeps the load free of repeated copying.
    std::size_t expected = 0;
    // Mapped rather than read into the page cache: the count and the load pass over the same
    // pages, and reading them costs a copy and an allocation each.
    m_db.exec(QStringLiteral("PRAGMA mmap_size=1073741824"));
    {
        // By the records there are: row ids may have gaps of any size.
        SqliteStatement count(
            m_db.handle(),
            QStringLiteral("SELECT count(*) FROM %1").arg(SqliteConnection::quoted(m_sqlName)));
        // If the count cannot be read, expected stays 0 and only the buffer sizing suffers.
        if (count.statement() && count.step() == SQLITE_ROW)
            expected = std::size_t(std::max<std::int64_t>(count.columnInt64(0), 0));
    }
    const auto fileBytes = std::size_t(QFileInfo(m_file.path()).size());
    store.reset(fields.size());
    std::vector<int> loaded;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!wanted.empty() && !wanted[i]) {
            store.setLoaded(i, false);
            continue;
        }
        loaded.push_back(int(i));
        const bool text = fields[i].type == FieldType::Text || fields[i].type == FieldType::Memo;
        // Example: 10000 records and a Text field of size 40 read as a chosen field reserve 10000
        // × 16 = 160000 characters; otherwise a text field gets the file size shared by the
        // fields, such as 2 MB of an 8 MB file with 4 fields. Other fields reserve 8 bytes a
        // record.
        const std::size_t characters = fields[i].type == FieldType::Text && !wanted.empty()
                                           ? expected * std::size_t(std::min(fields[i].size, 16))
                                           : fileBytes / fields.size();
        store.column(i).reserve(expected, text ? characters : expected * 8);
    }
    store.reserve(expected);

    // The fields held of a read-only table may all lie in an index: reading that is far less
    // than the table's pages with their large text. Its rows come in the index's order.
    const QString covering = indexFields.empty() && !wanted.empty() ? coveringIndex(wanted) : QString();
    // Result column i+1 holds field loaded[i], since selectSql lists the chosen fields in table
    // order after the row id, as loaded does.
    const auto readRows = [&](const QString& sql) {
        SqliteStatement rows(m_db.handle(), sql);
        if (!rows.statement())
            fail(m_db.errorMessage());
        sqlite3_stmt* stmt = rows.statement();
        const int loadedCount = int(loaded.size());
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            store.appendRowid(sqlite3_column_int64(stmt, 0));
            for (int i = 0; i < loadedCount; ++i)
                appendValue(store.column(std::size_t(loaded[std::size_t(i)])), stmt, i + 1);
        }
        if (rc != SQLITE_DONE)
            fail(m_db.errorMessage());
        store.resetOrder();
    };
    QString sql = selectSql(fields, indexFields, wanted);
    if (covering.isEmpty()) {
        readRows(sql);
    } else {
        // The ORDER BY is cut and INDEXED BY forces the covering index. Example: SELECT rowid,"a"
        // FROM "t" ORDER BY rowid becomes SELECT rowid,"a" FROM "t" INDEXED BY "ix".
        readRows(sql.left(sql.indexOf(QLatin1String(" ORDER BY "))) +
                 QStringLiteral(" INDEXED BY %1").arg(SqliteConnection::quoted(covering)));
        // A damaged index gives records wrong row ids, and with them other records' values: what
        // it gave must be the table's records, each row id once, or they are read from the table.
        if (!store.sortOrderByRowid() || store.size() != countWithoutIndex()) {
            // wanted is never empty here, since a covering index is only sought for a given field
            // list.
            store.reset(fields.size());
            for (std::size_t i = 0; i < fields.size(); ++i)
                store.setLoaded(i, wanted[i]);
            readRows(sql);
        }
    }
    m_db.exec(QStringLiteral("PRAGMA mmap_size=0"));
}

std::size_t SqliteTableStorage::countWithoutIndex() const
{
    // NOT INDEXED makes SQLite count from the table itself, so a damaged index cannot change the
    // count.
    SqliteStatement count(
        m_db.handle(),
        QStringLiteral("SELECT count(*) FROM %1 NOT INDEXED").arg(SqliteConnection::quoted(m_sqlName)));
    if (!count.statement() || count.step() != SQLITE_ROW)
        fail(m_db.errorMessage());
    return std::size_t(std::max<std::int64_t>(count.columnInt64(0), 0));
}

// Loads only the first `first` records in row id order, so a large table shows quickly; returns
// false, leaving the store untouched, when the table holds no more than `first` records. wanted
// needs one entry per field. Example: 50000 records and first 1000 load 1000 rows and mark the
// store partial with 50000.
bool SqliteTableStorage::loadStart(const std::vector<FieldDefinition>& fields, RecordStore& store,
                                   const std::vector<bool>& wanted, std::size_t first)
{
    SqliteStatement count(m_db.handle(),
                          QStringLiteral("SELECT count(*) FROM %1").arg(SqliteConnection::quoted(m_sqlName)));
    if (!count.statement() || count.step() != SQLITE_ROW)
        fail(m_db.errorMessage());
    const auto total = std::size_t(std::max<std::int64_t>(count.columnInt64(0), 0));
    if (total <= first)
        return false;
    store.reset(fields.size());
    std::vector<std::size_t> loaded;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (wanted[i])
            loaded.push_back(i);
        else
            store.setLoaded(i, false);
    }
    SqliteStatement rows(m_db.handle(),
                         selectSql(fields, {}, wanted) + QStringLiteral(" LIMIT %1").arg(first));
    if (!rows.statement())
        fail(m_db.errorMessage());
    sqlite3_stmt* stmt = rows.statement();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        store.appendRowid(sqlite3_column_int64(stmt, 0));
        for (std::size_t i = 0; i < loaded.size(); ++i)
            appendValue(store.column(loaded[i]), stmt, int(i) + 1);
    }
    if (rc != SQLITE_DONE)
        fail(m_db.errorMessage());
    // Fewer rows than asked means records were deleted between the count and the read.
    if (store.size() != first)
        fail(QStringLiteral("its records changed while it was opened"));
    store.setPartial(total);
    return true;
}

std::vector<bool> SqliteTableStorage::firstIndexFields(int fieldCount) const
{
    std::vector<bool> indexed(std::size_t(fieldCount), false);
    SqliteStatement list(m_db.handle(),
                         QStringLiteral("PRAGMA index_list(%1)").arg(SqliteConnection::quoted(m_sqlName)));
    QString first;
    while (list.statement() && list.step() == SQLITE_ROW) {
        if (list.columnInt64(4) == 0)
            first = list.columnText(1);
    }
    // With no such index, every field is reported as not indexed.
    if (first.isEmpty())
        return indexed;
    SqliteStatement info(m_db.handle(),
                         QStringLiteral("PRAGMA index_info(%1)").arg(SqliteConnection::quoted(first)));
    while (info.statement() && info.step() == SQLITE_ROW) {
        const auto cid = info.columnInt64(1);
        if (cid >= 0 && cid < fieldCount)
            indexed[std::size_t(cid)] = true;
    }
    return indexed;
}

// Loads one more field into a store loaded without it; the new column is filled by record number
// and replaces the old one only after every row has matched, so a failure leaves the store as it
// was.
void SqliteTableStorage::loadColumn(const std::vector<FieldDefinition>& fields,
                                    const std::vector<int>& indexFields, int field, RecordStore& store) const
{
    std::vector<bool> wanted(fields.size(), false);
    wanted[std::size_t(field)] = true;
    Column loaded;
    // Starts as all NULL, one entry per record, so set() can place values by record number and a
    // NULL needs no step.
    for (std::size_t i = 0; i < store.size(); ++i)
        loaded.appendNull();
    stepInLoadOrder(selectSql(fields, indexFields, wanted), store,
                    [&](std::uint32_t record, sqlite3_stmt* stmt) {
                        switch (sqlite3_column_type(stmt, 1)) {
                        case SQLITE_NULL:
                            break;
                        case SQLITE_INTEGER:
                            loaded.set(record, QString::number(sqlite3_column_int64(stmt, 1)));
                            break;
                        case SQLITE_FLOAT:
                            loaded.set(record, NumberText::fromDouble(sqlite3_column_double(stmt, 1)));
                            break;
                        default: {
                            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                            loaded.set(record, QString::fromUtf8(text, sqlite3_column_bytes(stmt, 1)));
                            break;
                        }
                        }
                    });
    store.column(std::size_t(field)) = std::move(loaded);
    store.setLoaded(std::size_t(field), true);
}

void SqliteTableStorage::scan(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                              int field, const RecordStore& store, qsizetype characters,
                              const std::function<void(std::uint32_t, QStringView)>& test)
{
    std::vector<bool> wanted(fields.size(), false);
    wanted[std::size_t(field)] = true;
    // Three UTF-8 bytes give at least one UTF-16 unit: enough bytes for the characters asked.
    const auto bytes = std::size_t(characters) * 3 + 3;
    QString buffer;
    stepInLoadOrder(selectSql(fields, indexFields, wanted), store,
                    [&](std::uint32_t record, sqlite3_stmt* stmt) {
                        // A NULL value gives an empty buffer.
                        columnPrefix(stmt, 1, bytes, buffer);
                        test(record, QStringView(buffer));
                    });
}

// Returns the first non-partial index whose columns include every chosen field, or an empty name
// when none does. Example: chosen name and city are covered by an index on (city,name,zip), not by
// one on (name) alone.
QString SqliteTableStorage::coveringIndex(const std::vector<bool>& wanted) const
{
    SqliteStatement list(m_db.handle(),
                         QStringLiteral("PRAGMA index_list(%1)").arg(SqliteConnection::quoted(m_sqlName)));
    std::vector<QString> names;
    while (list.statement() && list.step() == SQLITE_ROW) {
        // A partial index holds only some of the records.
        if (list.columnInt64(4) == 0)
            names.push_back(list.columnText(1));
    }
    for (const QString& name : names) {
        std::vector<bool> covered(wanted.size(), false);
        SqliteStatement info(m_db.handle(),
                             QStringLiteral("PRAGMA index_info(%1)").arg(SqliteConnection::quoted(name)));
        while (info.statement() && info.step() == SQLITE_ROW) {
            const auto cid = info.columnInt64(1);
            if (cid >= 0 && cid < std::int64_t(covered.size()))
                covered[std::size_t(cid)] = true;
        }
        bool all = true;
        for (std::size_t f = 0; f < wanted.size() && all; ++f)
            all = !wanted[f] || covered[f];
        if (all)
            return name;
    }
    return {};
}

QString SqliteTableStorage::writeTargetChange() const
{
    const QString change = m_file.changeSinceFound();
    // A change of the file itself is reported before a change of its journal; empty means writes
    // may go ahead.
    return change.isEmpty() ? m_file.journalChangeSinceNoted() : change;
}

void SqliteTableStorage::ensureWritable()
{
    // Done once per storage, before its first write.
    if (m_journalChecked)
        return;
    m_journalChecked = true;
    // Write-ahead logging keeps a committed record and never leaves a half-written one,
    // and synchronous=FULL makes the commit durable before the call returns.
    if (m_db.queryText(QStringLiteral("PRAGMA journal_mode"))
            .compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        m_db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    m_db.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // Noted after the switch, since write-ahead mode opens the journal.
    m_file.noteJournal();
}

QString SqliteTableStorage::writeFailure() const
{
    if (m_db.diskFull())
        return QStringLiteral("the disk is full");
    const int code = m_db.errorCode();
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE falls under
    // SQLITE_CONSTRAINT.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("the table is locked by another program");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("the table file cannot be written (%1)").arg(m_db.errorMessage());
    case SQLITE_CONSTRAINT:
        return QStringLiteral("key violation (%1)").arg(m_db.errorMessage());
    case SQLITE_FULL:
        return QStringLiteral("the disk is full");
    default:
        break;
    }
    // A write refused for want of room (a full disk or quota, the file size limit) comes
    // back as a write error.
    if (code == SQLITE_IOERR_WRITE)
        return QStringLiteral(
            "the file cannot be written: the disk is full or the file has reached its size limit");
    return m_db.errorMessage();
}

TableStorage::Inserted SqliteTableStorage::insertRecord(const std::vector<FieldDefinition>& fields,
                                                        const RecordValues& values,
                                                        const std::vector<std::size_t>& written)
{
    // Inserting is refused before any change once the file or journal at this path has changed.
    if (const QString change = writeTargetChange(); !change.isEmpty())
        failStore(change);
    ensureWritable();
    SqliteTransaction transaction(m_db);
    if (!transaction.begun())
        failStore(writeFailure());
    QStringList names;
    QStringList marks;
    for (std::size_t i = 0; i < written.size(); ++i) {
        names << SqliteConnection::quoted(fields[written[i]].name);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    // Only the written fields are named, with parameters ?1..?n in the same order; with none
    // written, every field takes its default.
    const QString sql =
        written.empty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SqliteConnection::quoted(m_sqlName))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(SqliteConnection::quoted(m_sqlName), names.join(QLatin1Char(',')),
                       marks.join(QLatin1Char(',')));
    {
        SqliteStatement statement(m_db.handle(), sql);
        if (!statement.statement())
            failStore(writeFailure());
        for (std::size_t i = 0; i < written.size(); ++i)
            bindValue(statement, int(i + 1), fields[written[i]].type, values[written[i]]);
        if (statement.step() != SQLITE_DONE)
            failStore(writeFailure());
    }
    // The row id SQLite gave the new record on this connection.
    Inserted inserted{sqlite3_last_insert_rowid(m_db.handle()), {}};
    // Read back inside the same transaction, so defaults and the assigned id are what the file
    // holds.
    std::optional<RecordValues> stored = read(fields, inserted.id);
    if (!transaction.commit())
        failStore(writeFailure());
    m_file.noteJournal();
    if (stored) {
        inserted.values = std::move(*stored);
    } else {
        // Stored; should the file not give it back, the written values stand for it.
        inserted.values = values;
        // Only AutoIncrement fields take the new row id; other fields keep the values written.
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (fields[f].type == FieldType::AutoIncrement)
                inserted.values[f] = QString::number(inserted.id);
        }
    }
    return inserted;
}

RecordValues SqliteTableStorage::updateRecord(const std::vector<FieldDefinition>& fields, RecordId id,
                                              const RecordValues& /*original*/, const RecordValues& values,
                                              const std::vector<std::size_t>& written)
{
    if (const QString change = writeTargetChange(); !change.isEmpty())
        failStore(change);
    ensureWritable();
    // With no field written, nothing is stored and the record is only read back.
    if (!written.empty()) {
        SqliteTransaction transaction(m_db);
        if (!transaction.begun())
            failStore(writeFailure());
        QStringList sets;
        for (std::size_t i = 0; i < written.size(); ++i)
            sets
                << QStringLiteral("%1=?%2").arg(SqliteConnection::quoted(fields[written[i]].name)).arg(i + 1);
        {
            // Example: written fields b and d give UPDATE "t" SET "b"=?1,"d"=?2 WHERE rowid=?3
            // with quoted names.
            SqliteStatement statement(
                m_db.handle(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
                                   .arg(SqliteConnection::quoted(m_sqlName), sets.join(QLatin1Char(',')))
                                   .arg(written.size() + 1));
            if (!statement.statement())
                failStore(writeFailure());
            for (std::size_t i = 0; i < written.size(); ++i)
                bindValue(statement, int(i + 1), fields[written[i]].type, values[written[i]]);
            statement.bindInt64(int(written.size() + 1), id);
            if (statement.step() != SQLITE_DONE)
                failStore(writeFailure());
        }
        if (!transaction.commit())
            failStore(writeFailure());
        m_file.noteJournal();
    }
    // Stored; should the file not give it back, the written values stand for it.
    return read(fields, id).value_or(values);
}

void SqliteTableStorage::removeRecord(const std::vector<FieldDefinition>& /*fields*/, RecordId id,
                                      const RecordValues& /*original*/)
{
    if (const QString change = writeTargetChange(); !change.isEmpty())
        failDelete(change);
    ensureWritable();
    SqliteTransaction transaction(m_db);
    if (!transaction.begun())
        failDelete(writeFailure());
    {
        SqliteStatement statement(
            m_db.handle(),
            QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(SqliteConnection::quoted(m_sqlName)));
        if (!statement.statement())
            failDelete(writeFailure());
        // A row id that no longer exists deletes nothing, and the step still returns SQLITE_DONE.
        statement.bindInt64(1, id);
        if (statement.step() != SQLITE_DONE)
            failDelete(writeFailure());
    }
    if (!transaction.commit())
        failDelete(writeFailure());
    m_file.noteJournal();
}

std::optional<RecordValues> SqliteTableStorage::read(const std::vector<FieldDefinition>& fields, RecordId id)
{
    // Prepared once for the field list of the first call and reused after, so every call must pass
    // that same list; the result columns are the fields alone, without the row id.
    if (!m_recordRead) {
        QStringList select;
        for (const FieldDefinition& field : fields)
            select << SqliteConnection::quoted(field.name);
        m_recordRead = std::make_unique<SqliteStatement>(
            m_db.handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                               .arg(select.join(QLatin1Char(',')), SqliteConnection::quoted(m_sqlName)));
    }
    SqliteStatement& statement = *m_recordRead;
    // A failed prepare makes every read give nullopt.
    if (!statement.statement())
        return std::nullopt;
    // Reset before binding, in case a previous read left the statement mid-step.
    statement.reset();
    statement.bindInt64(1, id);
    // No row with this id, or an error, gives nullopt.
    if (statement.step() != SQLITE_ROW) {
        statement.reset();
        return std::nullopt;
    }
    RecordValues values(fields.size());
    // Values take the same text forms as in a load: NULL stays missing, an integer becomes its
    // digits, and a real goes through NumberText::fromDouble.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const int c = int(f);
        switch (statement.columnType(c)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            values[f] = QString::number(statement.columnInt64(c));
            break;
        case SQLITE_FLOAT:
            values[f] = NumberText::fromDouble(statement.columnDouble(c));
            break;
        default:
            values[f] = statement.columnText(c);
            break;
        }
    }
    // A statement left on a row would keep a read transaction open and hold back writers.
    statement.reset();
    return values;
}

} // namespace velorin::db
