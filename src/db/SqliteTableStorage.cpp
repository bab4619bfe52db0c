// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SqliteTableStorage.h"

#include "RecordStore.h"
#include "SqliteStatement.h"
#include "runtime/EDatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velorin::db {

namespace {

QString numberText(double value)
{
    QString text = QString::number(value, 'g', 15);
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

enum class FileFormat
{
    Missing,
    SQLite,
    Paradox,
    Unknown
};

quint16 le16(const unsigned char* p)
{
    return quint16(p[0] | (p[1] << 8));
}

// Paradox tables start with record size, header size, file type and table size settings
// whose values lie in narrow ranges; a file that fits all of them is taken for one.
bool looksLikeParadox(const QByteArray& head, qint64 fileSize)
{
    if (head.size() < 0x58)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    const quint16 recordSize = le16(p);
    const quint16 headerSize = le16(p + 2);
    const unsigned fileType = p[4];
    const unsigned maxTableSize = p[5];
    const unsigned version = p[0x39];
    const bool sizeOk = maxTableSize == 1 || maxTableSize == 2 || maxTableSize == 3 || maxTableSize == 4 ||
                        maxTableSize == 8 || maxTableSize == 16 || maxTableSize == 32;
    return recordSize > 0 && headerSize >= 0x58 && headerSize % 0x800 == 0 && headerSize <= fileSize &&
           fileType <= 8 && sizeOk && version >= 3 && version <= 12;
}

FileFormat formatOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileFormat::Missing;
    const QByteArray head = file.read(0x80);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileFormat::SQLite;
    if (looksLikeParadox(head, file.size()))
        return FileFormat::Paradox;
    return FileFormat::Unknown;
}

std::optional<FieldDefinition> kindOf(const QString& name, const QString& declared, bool autoIncrement)
{
    const QString type = declared.trimmed().toUpper();
    if (type == QLatin1String("INTEGER") || type == QLatin1String("INT"))
        return FieldDefinition{name, autoIncrement ? FieldType::AutoIncrement : FieldType::Integer, 0};
    if (type == QLatin1String("DOUBLE") || type == QLatin1String("REAL") || type == QLatin1String("FLOAT") ||
        type == QLatin1String("NUMERIC"))
        return FieldDefinition{name, FieldType::Number, 0};
    if (type == QLatin1String("TIMESTAMP") || type == QLatin1String("DATETIME"))
        return FieldDefinition{name, FieldType::DateTime, 0};
    if (type == QLatin1String("TEXT") || type == QLatin1String("CLOB"))
        return FieldDefinition{name, FieldType::Memo, 0};
    for (const QLatin1String prefix : {QLatin1String("VARCHAR"), QLatin1String("CHAR")}) {
        if (!type.startsWith(prefix))
            continue;
        const QString rest = type.mid(prefix.size()).trimmed();
        if (rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'))) {
            bool ok = false;
            const int size = rest.mid(1, rest.size() - 2).trimmed().toInt(&ok);
            if (ok && size > 0)
                return FieldDefinition{name, FieldType::Text, size};
        }
    }
    return std::nullopt;
}

void bindValue(SqliteStatement& statement, int parameter, FieldType type, const std::optional<QString>& value)
{
    if (!value) {
        statement.bindNull(parameter);
        return;
    }
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        statement.bindInt64(parameter, value->toLongLong());
        break;
    case FieldType::Number:
        statement.bindDouble(parameter, value->toDouble());
        break;
    default:
        statement.bindText(parameter, *value);
        break;
    }
}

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
        column.append(numberText(sqlite3_column_double(stmt, c)));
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
    throw EDatabaseError(QStringLiteral("Cannot open %1: %2").arg(m_context, reason));
}

void SqliteTableStorage::open(const Aliases& aliases, const QString& alias, const QString& tableName)
{
    if (alias.isEmpty())
        fail(QStringLiteral("no database alias is set"));
    if (tableName.isEmpty())
        fail(QStringLiteral("no table name is set"));
    if (!aliases.contains(alias))
        fail(aliases.whyUnknown(alias));
    const QString folder = aliases.directory(alias);
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("the alias's folder '%1' does not exist").arg(folder));
    const QByteArray folderName = QFile::encodeName(folder);
    if (access(folderName.constData(), X_OK) != 0 && errno == EACCES)
        fail(QStringLiteral("permission denied for the alias's folder '%1'").arg(folder));
    if (tableName.contains(QLatin1Char('/')) || tableName == QLatin1String("..") ||
        tableName == QLatin1String("."))
        fail(QStringLiteral("a table name names a file in the alias's folder"));
    m_filePath = QDir(folder).filePath(tableName);
    const QFileInfo info(m_filePath);
    if (!info.exists())
        fail(QStringLiteral("there is no file '%1' in '%2'").arg(tableName, folder));
    if (!info.isFile())
        fail(QStringLiteral("'%1' is not a file").arg(m_filePath));
    const QByteArray fileName = QFile::encodeName(m_filePath);
    if (access(fileName.constData(), R_OK) != 0 && errno == EACCES)
        fail(QStringLiteral("permission denied for the file '%1'").arg(m_filePath));
    switch (formatOf(m_filePath)) {
    case FileFormat::Missing:
        fail(QStringLiteral("the file '%1' cannot be read").arg(m_filePath));
    case FileFormat::Paradox:
        throw EDatabaseError(
            QStringLiteral("Cannot open %1: it is a Paradox table, which this program reads only after "
                           "conversion; convert it with 'velorin-db import-paradox %2 DIR/%3%4' and lead the "
                           "alias '%5' to DIR")
                .arg(m_context, m_filePath, tableName,
                     m_indexForImport.isEmpty() ? QString() : QStringLiteral(" --index ") + m_indexForImport,
                     alias));
    case FileFormat::Unknown:
        fail(QStringLiteral("the file '%1' is not a table").arg(m_filePath));
    case FileFormat::SQLite:
        break;
    }
    m_identity = identityOf(m_filePath);
    // Write-ahead logging keeps its companion files in the folder: without write access to
    // both, the table is read only, so that it can at least be browsed.
    m_readOnly = access(fileName.constData(), W_OK) != 0 || access(folderName.constData(), W_OK | X_OK) != 0;
    if (!m_db.open(m_filePath,
                   m_readOnly ? SqliteConnection::Mode::ReadOnly : SqliteConnection::Mode::ReadWrite))
        fail(m_db.errorMessage());
    sqlite3_busy_timeout(m_db.handle(), 500);
    m_sqlName = info.completeBaseName();
}

void SqliteTableStorage::close()
{
    m_recordRead.reset();
    m_db.close();
    m_identity.reset();
}

std::optional<SqliteTableStorage::Identity> SqliteTableStorage::identityOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Identity{quint64(status.st_dev), quint64(status.st_ino)};
}

void SqliteTableStorage::checkUnchanged() const
{
    const std::optional<Identity> now = identityOf(m_filePath);
    if (!now)
        throw EDatabaseError(
            QStringLiteral("Cannot read %1: its file '%2' was removed while the table was open")
                .arg(m_context, m_filePath));
    if (!(*now == *m_identity))
        throw EDatabaseError(
            QStringLiteral("Cannot read %1: its file '%2' was replaced while the table was open")
                .arg(m_context, m_filePath));
}

void SqliteTableStorage::columnPrefix(sqlite3_stmt* stmt, int column, std::size_t bytes, QString& buffer)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const auto size = std::min(std::size_t(sqlite3_column_bytes(stmt, column)), bytes);
    buffer = QString::fromUtf8(text, qsizetype(size));
}

QString SqliteTableStorage::selectSql(const std::vector<FieldDefinition>& fields,
                                      const std::vector<int>& indexFields,
                                      const std::vector<bool>& wanted) const
{
    QStringList select{QStringLiteral("rowid")};
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (wanted.empty() || wanted[f])
            select << SqliteConnection::quoted(fields[f].name);
    }
    QStringList orderBy;
    for (int index : indexFields)
        orderBy << SqliteConnection::quoted(fields[std::size_t(index)].name);
    orderBy << QStringLiteral("rowid");
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(select.join(QLatin1Char(',')), SqliteConnection::quoted(m_sqlName),
             orderBy.join(QLatin1Char(',')));
}

void SqliteTableStorage::stepInLoadOrder(const QString& sql, const RecordStore& store,
                                         const std::function<void(std::uint32_t, sqlite3_stmt*)>& row) const
{
    checkUnchanged();
    SqliteStatement rows(m_db.handle(), sql);
    if (!rows.statement())
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(m_context, m_db.errorMessage()));
    sqlite3_stmt* stmt = rows.statement();
    const std::vector<std::uint32_t>& order = store.order();
    std::size_t position = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (position >= order.size() || store.rowid(order[position]) != sqlite3_column_int64(stmt, 0))
            throw EDatabaseError(
                QStringLiteral("Cannot read %1: its records changed while the table was open")
                    .arg(m_context));
        row(order[position], stmt);
        ++position;
    }
    if (rc != SQLITE_DONE)
        throw EDatabaseError(QStringLiteral("Cannot read %1: %2").arg(m_context, m_db.errorMessage()));
    if (position != order.size())
        throw EDatabaseError(
            QStringLiteral("Cannot read %1: its records changed while the table was open").arg(m_context));
}

std::vector<FieldDefinition> SqliteTableStorage::readFields()
{
    SqliteStatement master(
        m_db.handle(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND name=?1 "
                                      "COLLATE NOCASE"));
    if (!master.statement())
        fail(m_db.errorMessage());
    master.bindText(1, m_sqlName);
    const int rc = master.step();
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE)
            fail(QStringLiteral("the file holds no table named '%1'").arg(m_sqlName));
        fail(m_db.errorMessage());
    }
    m_sqlName = master.columnText(0);
    // The engine keeps records by their row id, which such tables lack.
    static const QRegularExpression withoutRowid(QStringLiteral("\\)\\s*WITHOUT\\s+ROWID\\s*;?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (withoutRowid.match(master.columnText(1)).hasMatch())
        fail(QStringLiteral("the table '%1' is declared WITHOUT ROWID, which is not supported")
                 .arg(m_sqlName));
    const bool autoIncrement =
        master.columnText(1).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);

    SqliteStatement info(m_db.handle(),
                         QStringLiteral("PRAGMA table_info(%1)").arg(SqliteConnection::quoted(m_sqlName)));
    if (!info.statement())
        fail(m_db.errorMessage());
    std::vector<FieldDefinition> fields;
    while (info.step() == SQLITE_ROW) {
        const QString name = info.columnText(1);
        const QString declared = info.columnText(2);
        const bool primaryKey = info.columnInt64(5) != 0;
        const auto kind = kindOf(name, declared, autoIncrement && primaryKey);
        if (!kind)
            fail(QStringLiteral("the field '%1' has the type '%2', which is none of INTEGER, DOUBLE, "
                                "VARCHAR(n), TIMESTAMP, TEXT")
                     .arg(name, declared));
        fields.push_back(*kind);
    }
    if (fields.empty())
        fail(QStringLiteral("the table '%1' has no fields").arg(m_sqlName));
    return fields;
}

std::vector<int> SqliteTableStorage::readIndex(const QString& indexName, int fieldCount)
{
    std::vector<int> indexFields;
    SqliteStatement list(m_db.handle(),
                         QStringLiteral("PRAGMA index_list(%1)").arg(SqliteConnection::quoted(m_sqlName)));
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
        const auto cid = columnsOfIndex.columnInt64(1);
        if (cid >= 0 && cid < fieldCount)
            indexFields.push_back(int(cid));
    }
    if (indexFields.empty())
        fail(QStringLiteral("the index '%1' has no field of the table").arg(indexName));
    return indexFields;
}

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
        if (count.statement() && count.step() == SQLITE_ROW)
            expected = std::size_t(std::max<std::int64_t>(count.columnInt64(0), 0));
    }
    const auto fileBytes = std::size_t(QFileInfo(m_filePath).size());
    store.reset(fields.size());
    std::vector<int> loaded;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!wanted.empty() && !wanted[i]) {
            store.setLoaded(i, false);
            continue;
        }
        loaded.push_back(int(i));
        const bool text = fields[i].type == FieldType::Text || fields[i].type == FieldType::Memo;
        const std::size_t characters = fields[i].type == FieldType::Text && !wanted.empty()
                                           ? expected * std::size_t(std::min(fields[i].size, 16))
                                           : fileBytes / fields.size();
        store.column(i).reserve(expected, text ? characters : expected * 8);
    }
    store.reserve(expected);

    // The fields held of a read-only table may all lie in an index: reading that is far less
    // than the table's pages with their large text. Its rows come in the index's order.
    const QString covering = indexFields.empty() && !wanted.empty() ? coveringIndex(wanted) : QString();
    QString sql = selectSql(fields, indexFields, wanted);
    if (!covering.isEmpty())
        sql = sql.left(sql.indexOf(QLatin1String(" ORDER BY "))) +
              QStringLiteral(" INDEXED BY %1").arg(SqliteConnection::quoted(covering));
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
    if (!covering.isEmpty())
        store.sortOrderByRowid();
    m_db.exec(QStringLiteral("PRAGMA mmap_size=0"));
}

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

void SqliteTableStorage::loadColumn(const std::vector<FieldDefinition>& fields,
                                    const std::vector<int>& indexFields, int field, RecordStore& store) const
{
    std::vector<bool> wanted(fields.size(), false);
    wanted[std::size_t(field)] = true;
    Column loaded;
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
                            loaded.set(record, numberText(sqlite3_column_double(stmt, 1)));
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

void SqliteTableStorage::ensureWritable()
{
    if (m_journalChecked || m_readOnly)
        return;
    m_journalChecked = true;
    // Write-ahead logging keeps a committed record and never leaves a half-written one,
    // and synchronous=FULL makes the commit durable before the call returns.
    if (m_db.queryText(QStringLiteral("PRAGMA journal_mode"))
            .compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        m_db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    m_db.exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

std::optional<SqliteTableStorage::Failure> SqliteTableStorage::transact(const std::function<bool()>& body)
{
    if (m_readOnly)
        return Failure{SQLITE_READONLY, QString()};
    sqlite3* handle = m_db.handle();
    const auto failureNow = [this] { return Failure{m_db.errorCode(), m_db.errorMessage()}; };
    if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failureNow();
    std::optional<Failure> failure;
    if (!body())
        failure = failureNow();
    else if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        failure = failureNow();
    if (failure && !sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

void SqliteTableStorage::raise(const QString& action, const Failure& failure, bool recordPending) const
{
    QString reason;
    switch (failure.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = QStringLiteral("the table is locked by another program");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        reason = m_readOnly ? QStringLiteral("the table is read-only: its file or folder cannot be written")
                            : QStringLiteral("the table file cannot be written (%1)").arg(failure.message);
        break;
    case SQLITE_CONSTRAINT:
        reason = QStringLiteral("key violation (%1)").arg(failure.message);
        break;
    case SQLITE_FULL:
        reason = QStringLiteral("the disk is full");
        break;
    default:
        // A write refused for want of room (a full disk or quota, the file size limit) comes
        // back as a write error.
        reason =
            failure.code == SQLITE_IOERR_WRITE
                ? QStringLiteral(
                      "the file cannot be written: the disk is full or the file has reached its size limit")
                : failure.message;
        break;
    }
    const QString pendingNote = recordPending ? QStringLiteral("; the record is still pending") : QString();
    throw EDatabaseError(QStringLiteral("Cannot %1 %2: %3%4").arg(action, m_context, reason, pendingNote));
}

std::optional<SqliteTableStorage::Failure>
SqliteTableStorage::insertRecord(const std::vector<FieldDefinition>& fields,
                                 const std::vector<std::optional<QString>>& values,
                                 const std::vector<std::size_t>& written, std::int64_t& rowid)
{
    ensureWritable();
    return transact([&] {
        QStringList names;
        QStringList marks;
        for (std::size_t i = 0; i < written.size(); ++i) {
            names << SqliteConnection::quoted(fields[written[i]].name);
            marks << QStringLiteral("?%1").arg(i + 1);
        }
        const QString sql =
            written.empty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SqliteConnection::quoted(m_sqlName))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(SqliteConnection::quoted(m_sqlName), names.join(QLatin1Char(',')),
                           marks.join(QLatin1Char(',')));
        SqliteStatement statement(m_db.handle(), sql);
        if (!statement.statement())
            return false;
        for (std::size_t i = 0; i < written.size(); ++i)
            bindValue(statement, int(i + 1), fields[written[i]].type, values[written[i]]);
        if (statement.step() != SQLITE_DONE)
            return false;
        rowid = sqlite3_last_insert_rowid(m_db.handle());
        return true;
    });
}

std::optional<SqliteTableStorage::Failure>
SqliteTableStorage::updateRecord(const std::vector<FieldDefinition>& fields,
                                 const std::vector<std::optional<QString>>& values,
                                 const std::vector<std::size_t>& written, std::int64_t rowid)
{
    ensureWritable();
    if (written.empty())
        return std::nullopt;
    return transact([&] {
        QStringList sets;
        for (std::size_t i = 0; i < written.size(); ++i)
            sets
                << QStringLiteral("%1=?%2").arg(SqliteConnection::quoted(fields[written[i]].name)).arg(i + 1);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
                                .arg(SqliteConnection::quoted(m_sqlName), sets.join(QLatin1Char(',')))
                                .arg(written.size() + 1);
        SqliteStatement statement(m_db.handle(), sql);
        if (!statement.statement())
            return false;
        for (std::size_t i = 0; i < written.size(); ++i)
            bindValue(statement, int(i + 1), fields[written[i]].type, values[written[i]]);
        statement.bindInt64(int(written.size() + 1), rowid);
        return statement.step() == SQLITE_DONE;
    });
}

std::optional<SqliteTableStorage::Failure> SqliteTableStorage::deleteRecord(std::int64_t rowid)
{
    ensureWritable();
    return transact([&] {
        SqliteStatement statement(
            m_db.handle(),
            QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(SqliteConnection::quoted(m_sqlName)));
        if (!statement.statement())
            return false;
        statement.bindInt64(1, rowid);
        return statement.step() == SQLITE_DONE;
    });
}

std::optional<std::vector<std::optional<QString>>>
SqliteTableStorage::readRecord(const std::vector<FieldDefinition>& fields, std::int64_t rowid) const
{
    if (!m_recordRead) {
        QStringList select;
        for (const FieldDefinition& field : fields)
            select << SqliteConnection::quoted(field.name);
        m_recordRead = std::make_unique<SqliteStatement>(
            m_db.handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                               .arg(select.join(QLatin1Char(',')), SqliteConnection::quoted(m_sqlName)));
    }
    SqliteStatement& statement = *m_recordRead;
    if (!statement.statement())
        return std::nullopt;
    statement.reset();
    statement.bindInt64(1, rowid);
    if (statement.step() != SQLITE_ROW) {
        statement.reset();
        return std::nullopt;
    }
    std::vector<std::optional<QString>> values(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const int c = int(f);
        switch (statement.columnType(c)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            values[f] = QString::number(statement.columnInt64(c));
            break;
        case SQLITE_FLOAT:
            values[f] = numberText(statement.columnDouble(c));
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
