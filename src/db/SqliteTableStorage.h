// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "TableFile.h"
#include "TableStorage.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace velorin::db {

// A table held in a SQLite file of the alias's folder, the file holding one table named after
// its stem. Records are identified by their row id. Writes use write-ahead logging with
// synchronous=FULL: a committed record survives a crash and none is ever half written.
class SqliteTableStorage : public TableStorage
{
public:
    // Opens the file found; EDatabaseError "Cannot open <context>: <reason>" when SQLite refuses it.
    SqliteTableStorage(TableFile file, QString context);
    ~SqliteTableStorage() override;

    const QString& filePath() const { return m_file.path(); }

    std::vector<FieldDefinition> fields() override;
    std::vector<int> indexFields(const QString& indexName, int fieldCount) override;
    QString readOnlyReason() const override;

    // Every record, in the order of the index fields and then of the row id; the values of
    // the fields that `wanted` marks (all when it is empty), the other columns left unloaded.
    void load(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
              RecordStore& store, const std::vector<bool>& wanted = {}) override;
    // The first `first` records in row id order, the table order of a table without index
    // fields, and the count of all; false, with nothing loaded, when there are no more than
    // `first`. The rest comes with load().
    bool loadStart(const std::vector<FieldDefinition>& fields, RecordStore& store,
                   const std::vector<bool>& wanted, std::size_t first) override;
    // Which fields the table's first index (not partial) holds; none when it has no index.
    std::vector<bool> firstIndexFields(int fieldCount) const override;
    void loadColumn(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                    int field, RecordStore& store) const override;
    // EDatabaseError when the file no longer holds the records loaded.
    void scan(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields, int field,
              const RecordStore& store, qsizetype characters,
              const std::function<void(std::uint32_t, QStringView)>& test) override;
    std::optional<RecordValues> read(const std::vector<FieldDefinition>& fields, RecordId id) override;
    // EDatabaseError when the file was removed or replaced since it was opened.
    void checkUnchanged() const override;

    // A marked dictionary file (DictionaryMark) read through its order.
    std::unique_ptr<OrderedRecords> orderedRecords(const std::vector<FieldDefinition>& fields) override;
    void scanIds(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields, int field,
                 qsizetype characters, const std::function<bool(RecordId, QStringView)>& test) override;
    // A connection of its own to the file this storage opened; null when the path names another
    // file by now.
    std::unique_ptr<TableStorage> openAnother() const override;
    void interrupt() override;
    QString changeSinceOpened() const override { return m_file.changeSinceFound(); }

    // The start of a text column of the current row, decoded into buffer.
    static void columnPrefix(sqlite3_stmt* stmt, int column, std::size_t bytes, QString& buffer);

protected:
    Inserted insertRecord(const std::vector<FieldDefinition>& fields, const RecordValues& values,
                          const std::vector<std::size_t>& written) override;
    RecordValues updateRecord(const std::vector<FieldDefinition>& fields, RecordId id,
                              const RecordValues& original, const RecordValues& values,
                              const std::vector<std::size_t>& written) override;
    void removeRecord(const std::vector<FieldDefinition>& fields, RecordId id,
                      const RecordValues& original) override;

private:
    [[noreturn]] void fail(const QString& reason) const;
    QString selectSql(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                      const std::vector<bool>& wanted) const;
    // The records of the table counted in the table itself, not in one of its indexes.
    std::size_t countWithoutIndex() const;
    // An index (not partial) that holds every field `wanted` marks; empty when there is none.
    QString coveringIndex(const std::vector<bool>& wanted) const;
    // Steps a table-order query whose first column is the row id and checks it against the
    // records loaded, in table order; each row goes to row(record, statement).
    void stepInLoadOrder(const QString& sql, const RecordStore& store,
                         const std::function<void(std::uint32_t, sqlite3_stmt*)>& row) const;
    void ensureWritable();
    // Why a write must not go ahead: the path names another file now, or none, or the journal
    // beside it is not this connection's. Empty when it may.
    QString writeTargetChange() const;
    // The failure of the last SQLite call, in the user's words.
    QString writeFailure() const;

    TableFile m_file;
    QString m_sqlName;
    SqliteConnection m_db;
    mutable std::unique_ptr<SqliteStatement> m_recordRead;
    bool m_journalChecked = false;
};

} // namespace velorin::db
