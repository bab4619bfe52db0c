// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TableWriter.h"

#include "ToolError.h"
#include "db/DictionaryMark.h"
#include "runtime/DictionaryOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace velorin::tools {

namespace {

// Removes SQLite's rollback journal, WAL and shared-memory files that sit beside `path`.
void removeCompanions(const QString& path)
{
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

void removeWithCompanions(const QString& path)
{
    QFile::remove(path);
    removeCompanions(path);
}

// Gives `from` the name `to` unless `to` exists; false with errno set otherwise. Falls back
// to link and unlink where the file system cannot rename without replacing.
bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    // With RENAME_NOREPLACE the rename fails with EEXIST when `to` exists, and checking and
    // renaming are one step.
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These errors mean the call or the flag is not supported; any other is a real failure.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // link also fails with EEXIST when `to` exists; once it succeeds the table is in place under
    // its new name, and only the temporary name is left to remove.
    if (link(from.constData(), to.constData()) != 0)
        return false;
    unlink(from.constData());
    return true;
}

// Records written in dictionary order wait here, in SQLite's temporary file, until sorted.
const QString kStaging = QStringLiteral("velorin_staging");

// velorin_dictionary_key(text): the text's DictionaryOrder key, whose byte order SQLite sorts by.
void dictionaryKey(sqlite3_context* context, int, sqlite3_value** values)
{
    // A NULL field gives a NULL key.
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is read as UTF-16, so the byte count halved is the count of code units.
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(values[0]));
    const int bytes = sqlite3_value_bytes16(values[0]);
    const QByteArray key = DictionaryOrder::key(QStringView(text, bytes / 2));
    // SQLITE_TRANSIENT makes SQLite copy the key before `key` is destroyed.
    sqlite3_result_blob(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

} // namespace

// Checks that the folder exists, is writable and that the target has a name before its ending,
// then makes a hidden temporary file in the same folder, so target "parts.db" in process 4711
// gives ".parts.db.4711.tmp".
TableWriter::TableWriter(const QString& targetPath, const QString& columns) : m_target(targetPath)
{
    const QFileInfo target(targetPath);
    if (!target.absoluteDir().exists())
        throw ToolError(QStringLiteral("%1: the folder does not exist").arg(target.absolutePath()));
    m_tableName = target.completeBaseName();
    if (m_tableName.isEmpty())
        throw ToolError(QStringLiteral("%1: a table file needs a name before its ending").arg(targetPath));
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    if (access(folder.constData(), W_OK | X_OK) != 0)
        throw ToolError(
            QStringLiteral("%1: cannot write in the folder %2: %3")
                .arg(targetPath, target.absolutePath(), QString::fromLocal8Bit(std::strerror(errno))));
    m_temporary =
        target.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(target.fileName()).arg(getpid()));
    // Leftovers of a temporary file with the same name are removed before it is made.
    removeWithCompanions(m_temporary);
    // The destructor does not run for a half-made object: clean up here.
    try {
        if (!m_db.open(m_temporary, db::SqliteConnection::Mode::ReadWriteCreate))
            fail(m_db.errorMessage());
        // No journal, no syncing and one transaction for every record: finish() restores
        // durability before the file is put in place.
        exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN"));
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(db::SqliteConnection::quoted(m_tableName), columns));
    } catch (...) {
        discard();
        throw;
    }
}

// A table that was installed is kept; anything else is removed with its companion files.
TableWriter::~TableWriter()
{
    if (!m_installed)
        discard();
}

void TableWriter::discard()
{
    // The insert statement belongs to the connection, so it is released before the connection
    // closes.
    m_insert.reset();
    m_db.close();
    removeWithCompanions(m_temporary);
}

void TableWriter::fail(const QString& what) const
{
    throw ToolError(QStringLiteral("%1: %2").arg(m_target, what));
}

void TableWriter::exec(const QString& sql)
{
    // Records still waiting in staging are put in order first, so a statement such as CREATE INDEX
    // sees them in the table.
    if (!m_orderField.isEmpty() && m_insert)
        placeInOrder();
    if (!m_db.exec(sql))
        fail(m_db.errorMessage());
}

void TableWriter::redeclare(const QString& columns)
{
    // SQLite keeps a table's declaration as its CREATE statement's text; a width is no part
    // of how rows are stored, so the text may be changed in place (as SQLite's own
    // documentation describes), and the schema's version raised so that it is read again.
    // The first exec() puts records that wait for the dictionary order in place.
    exec(QStringLiteral("PRAGMA writable_schema=ON"));
    // The schema version is read before the change so that it can be set to one more afterwards.
    std::int64_t schemaVersion = 0;
    {
        db::SqliteStatement version(m_db.handle(), QStringLiteral("PRAGMA schema_version"));
        if (!version.statement() || version.step() != SQLITE_ROW)
            fail(m_db.errorMessage());
        schemaVersion = version.columnInt64(0);
    }
    {
        db::SqliteStatement update(
            m_db.handle(),
            QStringLiteral("UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2"));
        if (!update.statement())
            fail(m_db.errorMessage());
        update.bindText(
            1,
            QStringLiteral("CREATE TABLE %1 (%2)").arg(db::SqliteConnection::quoted(m_tableName), columns));
        update.bindText(2, m_tableName);
        // Exactly one row must change: the table's own declaration.
        if (update.step() != SQLITE_DONE || sqlite3_changes(m_db.handle()) != 1)
            fail(m_db.errorMessage());
    }
    exec(QStringLiteral("PRAGMA schema_version=%1").arg(schemaVersion + 1));
    exec(QStringLiteral("PRAGMA writable_schema=OFF"));
}

// Only before any insert and only once; the field is matched without regard to case, and the order
// is kept by staging records in a temporary table shaped like the real one.
void TableWriter::orderAsDictionary(const QString& field)
{
    if (m_insert || m_ordered || !m_orderField.isEmpty())
        fail(QStringLiteral("the dictionary order is set before the first record is written"));
    QString found;
    QString rowNumber;
    int keyColumns = 0;
    {
        db::SqliteStatement info(
            m_db.handle(),
            QStringLiteral("PRAGMA table_info(%1)").arg(db::SqliteConnection::quoted(m_tableName)));
        while (info.statement() && info.step() == SQLITE_ROW) {
            const QString name = info.columnText(1);
            if (name.compare(field, Qt::CaseInsensitive) == 0)
                found = name;
            // Counts the key's fields and notes a key field declared INTEGER; only a single-field
            // key of that type is refused.
            if (info.columnInt64(5) > 0) {
                ++keyColumns;
                if (info.columnText(2).trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    rowNumber = name;
            }
        }
    }
    if (found.isEmpty())
        fail(QStringLiteral("cannot be written in dictionary order: it has no field %1").arg(field));
    // Such a key is SQLite's row number itself, which the order must renumber.
    if (keyColumns == 1 && !rowNumber.isEmpty())
        fail(QStringLiteral("cannot be written in dictionary order: its field %1 numbers the records")
                 .arg(rowNumber));
    if (sqlite3_create_function_v2(m_db.handle(), "velorin_dictionary_key", 1,
                                   SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, dictionaryKey, nullptr,
                                   nullptr, nullptr) != SQLITE_OK)
        fail(m_db.errorMessage());
    // Keeps the staging table in a file rather than in memory, whatever the number of records.
    exec(QStringLiteral("PRAGMA temp_store=FILE"));
    // WHERE 0 copies the columns and no records.
    exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM main.%2 WHERE 0")
             .arg(db::SqliteConnection::quoted(kStaging), db::SqliteConnection::quoted(m_tableName)));
    m_orderField = found;
}

// Copies every staged record into the empty table sorted by key, with rowid breaking ties so equal
// keys keep the order they were written in, then records the count in the dictionary mark and
// drops the staging table.
void TableWriter::placeInOrder()
{
    // The insert statement writes to staging, which is about to go.
    m_insert.reset();
    QStringList columns;
    {
        db::SqliteStatement info(
            m_db.handle(),
            QStringLiteral("PRAGMA table_info(%1)").arg(db::SqliteConnection::quoted(m_tableName)));
        while (info.statement() && info.step() == SQLITE_ROW)
            columns << db::SqliteConnection::quoted(info.columnText(1));
    }
    const QString list = columns.join(QLatin1Char(','));
    // The table is empty, so its row ids count from 1 in the order the copy inserts them.
    const QString copy =
        QStringLiteral(
            "INSERT INTO main.%1 (%2) SELECT %2 FROM temp.%3 ORDER BY velorin_dictionary_key(%4), rowid")
            .arg(db::SqliteConnection::quoted(m_tableName), list, db::SqliteConnection::quoted(kStaging),
                 db::SqliteConnection::quoted(m_orderField));
    if (!m_db.exec(copy))
        fail(m_db.errorMessage());
    // sqlite3_changes64 gives the number of records the copy inserted.
    const db::DictionaryMark mark{m_orderField, sqlite3_changes64(m_db.handle()), DictionaryOrder::kVersion};
    // With the field cleared, later inserts go straight to the table and exec() no longer calls
    // this.
    m_orderField.clear();
    m_ordered = true;
    if (!m_db.exec(QStringLiteral("DROP TABLE temp.%1").arg(db::SqliteConnection::quoted(kStaging))) ||
        !mark.write(m_db.handle()))
        fail(m_db.errorMessage());
}

// Marks a table whose records were already written in dictionary order, with a count the caller
// supplies.
void TableWriter::markAsDictionary(const QString& field, std::int64_t records)
{
    const db::DictionaryMark mark{field, records, DictionaryOrder::kVersion};
    if (!mark.write(m_db.handle()))
        fail(m_db.errorMessage());
}

// Parameters are numbered ?1 to ?count; while a dictionary order waits, records go to the staging
// table; the statement replaces any earlier one.
db::SqliteStatement& TableWriter::insert(const QString& columnNames, int count)
{
    QStringList marks;
    for (int i = 1; i <= count; ++i)
        marks << QStringLiteral("?%1").arg(i);
    const QString into = m_orderField.isEmpty()
                             ? db::SqliteConnection::quoted(m_tableName)
                             : QStringLiteral("temp.") + db::SqliteConnection::quoted(kStaging);
    m_insert = std::make_unique<db::SqliteStatement>(
        m_db.handle(),
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(into, columnNames, marks.join(',')));
    if (!m_insert->statement())
        fail(m_db.errorMessage());
    return *m_insert;
}

void TableWriter::insertRow()
{
    // Any result but SQLITE_DONE, such as a broken constraint, fails with SQLite's message.
    if (m_insert->step() != SQLITE_DONE)
        fail(m_db.errorMessage());
    m_insert->reset();
}

// Finishes and then replaces any table already at the target.
void TableWriter::commit(Journal journal)
{
    finish(journal);
    install(Placement::Replace);
}

void TableWriter::finish(Journal journal)
{
    // Staged records must be in place before COMMIT.
    if (!m_orderField.isEmpty())
        placeInOrder();
    m_insert.reset();
    exec(QStringLiteral("COMMIT"));
    // The finished file must be durable before it takes the target's name.
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // The journal mode is set after the commit, in the closed transaction's file, so the installed
    // table carries it.
    exec(journal == Journal::Wal ? QStringLiteral("PRAGMA journal_mode=WAL")
                                 : QStringLiteral("PRAGMA journal_mode=DELETE"));
    m_db.close();
    // The file is synced once more through the operating system after SQLite closes it.
    if (FILE* f = std::fopen(QFile::encodeName(m_temporary).constData(), "rb+")) {
        const bool synced = fsync(fileno(f)) == 0;
        const bool closed = std::fclose(f) == 0;
        if (!synced || !closed)
            fail(QStringLiteral("cannot store the new table: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
}

void TableWriter::install(Placement placement)
{
    const QByteArray from = QFile::encodeName(m_temporary);
    const QByteArray to = QFile::encodeName(m_target);
    if (placement == Placement::Replace) {
        // Companion files of a table that was there before belong to that table, not this one.
        removeCompanions(m_target);
        // rename replaces an existing target in one step.
        if (std::rename(from.constData(), to.constData()) != 0)
            fail(QStringLiteral("cannot put the new table in place: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
    } else {
        if (!renameNoReplace(from, to)) {
            // EEXIST means the target appeared after the writer started.
            if (errno == EEXIST)
                fail(QStringLiteral("already exists; it may hold real records, so it is not replaced"));
            fail(QStringLiteral("cannot put the new table in place: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
        // Nobody else could have had this new name open: leftovers beside it are stale.
        removeCompanions(m_target);
    }
    // From here the destructor leaves the file alone.
    m_installed = true;
}

// Removes the table install() put at the target, with its companion files; without an install it
// only clears the flag.
void TableWriter::withdraw()
{
    if (m_installed)
        removeWithCompanions(m_target);
    m_installed = false;
}

} // namespace velorin::tools
