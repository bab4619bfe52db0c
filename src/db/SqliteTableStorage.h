// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "Aliases.h"
#include "FieldType.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace velorin::db {

class RecordStore;

// One field as the table file declares it.
struct FieldDefinition
{
    QString name;
    FieldType type;
    int size;
};

// The file behind an open table: every SQLite call of the engine is made here, from
// recognising and opening the file through loading its records to writing them back.
class SqliteTableStorage
{
public:
    struct Failure
    {
        int code;
        QString message;
    };

    // Text that names the table in every error message.
    void setContext(const QString& context) { m_context = context; }
    // The index a Paradox table would need, NAME:FIELD, for the command that converts it.
    void setIndexForImport(const QString& index) { m_indexForImport = index; }
    const QString& context() const { return m_context; }
    [[noreturn]] void fail(const QString& reason) const;

    // Finds the table's file through the alias and opens it; EDatabaseError on any failure.
    void open(const Aliases& aliases, const QString& alias, const QString& tableName);
    void close();
    const QString& filePath() const { return m_filePath; }

    std::vector<FieldDefinition> readFields();
    // The fields of the named index, in its order.
    std::vector<int> readIndex(const QString& indexName, int fieldCount);
    // Every record, in the order of the index fields and then of the row id; the values of
    // the fields that `wanted` marks (all when it is empty), the other columns left unloaded.
    void load(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
              RecordStore& store, const std::vector<bool>& wanted = {});
    // The first `first` records in row id order, the table order of a table without index
    // fields, and the count of all; false, with nothing loaded, when there are no more than
    // `first`. The rest comes with load().
    bool loadStart(const std::vector<FieldDefinition>& fields, RecordStore& store,
                   const std::vector<bool>& wanted, std::size_t first);
    // Which fields the table's first index (not partial) holds; none when it has no index.
    std::vector<bool> firstIndexFields(int fieldCount) const;
    // Loads one column left unloaded at load().
    void loadColumn(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                    int field, RecordStore& store) const;
    // Reads one field of every record in table order and calls test(record, value) with the
    // value's first `characters` characters at least (all of it when shorter). EDatabaseError
    // when the file no longer holds the records loaded.
    template <typename Test>
    void scan(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields, int field,
              const RecordStore& store, qsizetype characters, Test&& test);

    // Writing. Each runs in one transaction committed before return; the failure, if any,
    // comes back after rolling back. A new record's row id is set into rowid.
    std::optional<Failure> insertRecord(const std::vector<FieldDefinition>& fields,
                                        const std::vector<std::optional<QString>>& values,
                                        const std::vector<std::size_t>& written, std::int64_t& rowid);
    std::optional<Failure> updateRecord(const std::vector<FieldDefinition>& fields,
                                        const std::vector<std::optional<QString>>& values,
                                        const std::vector<std::size_t>& written, std::int64_t rowid);
    std::optional<Failure> deleteRecord(std::int64_t rowid);
    // EDatabaseError for a failed write, its reason put in the user's words.
    [[noreturn]] void raise(const QString& action, const Failure& failure, bool recordPending) const;

    // Every field of one record as the file holds it now; nullopt when the file does not
    // give the record back.
    std::optional<std::vector<std::optional<QString>>> readRecord(const std::vector<FieldDefinition>& fields,
                                                                  std::int64_t rowid) const;
    // EDatabaseError when the file was removed or replaced since it was opened: reads of a
    // table held only in part would otherwise mix two files.
    void checkUnchanged() const;
    // The start of a text column of the current row, decoded into buffer.
    static void columnPrefix(sqlite3_stmt* stmt, int column, std::size_t bytes, QString& buffer);

private:
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Identity& other) const
        {
            return device == other.device && inode == other.inode;
        }
    };
    static std::optional<Identity> identityOf(const QString& path);
    QString selectSql(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                      const std::vector<bool>& wanted) const;
    // An index (not partial) that holds every field `wanted` marks; empty when there is none.
    QString coveringIndex(const std::vector<bool>& wanted) const;
    // Steps a table-order query whose first column is the row id and checks it against the
    // records loaded, in table order; each row goes to row(record, statement).
    void stepInLoadOrder(const QString& sql, const RecordStore& store,
                         const std::function<void(std::uint32_t, sqlite3_stmt*)>& row) const;
    void ensureWritable();
    std::optional<Failure> transact(const std::function<bool()>& body);

    QString m_context;
    QString m_indexForImport;
    QString m_filePath;
    QString m_sqlName;
    SqliteConnection m_db;
    std::optional<Identity> m_identity;
    mutable std::unique_ptr<SqliteStatement> m_recordRead;
    bool m_journalChecked = false;
    // The file or its folder cannot be written by this process: opened for reading only.
    bool m_readOnly = false;
};

template <typename Test>
void SqliteTableStorage::scan(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                              int field, const RecordStore& store, qsizetype characters, Test&& test)
{
    std::vector<bool> wanted(fields.size(), false);
    wanted[std::size_t(field)] = true;
    // Three UTF-8 bytes give at least one UTF-16 unit: enough bytes for the characters asked.
    const auto bytes = std::size_t(characters) * 3 + 3;
    QString buffer;
    stepInLoadOrder(selectSql(fields, indexFields, wanted), store,
                    [&](std::uint32_t record, sqlite3_stmt* stmt) {
                        columnPrefix(stmt, 1, bytes, buffer);
                        test(record, QStringView(buffer));
                    });
}

} // namespace velorin::db
