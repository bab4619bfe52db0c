// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "db/SqliteConnection.h"
#include "db/SqliteStatement.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace velorin::tools {

// Writes one new table file: everything goes into a temporary file beside the target,
// which replaces the target only when commit() succeeds, so no half-written table is ever
// found under the target's name.
class TableWriter
{
public:
    enum class Journal
    {
        Delete,
        Wal
    };

    // Creates the temporary file with the table named after the target's stem.
    // `columns` is the column list of CREATE TABLE, without parentheses.
    TableWriter(const QString& targetPath, const QString& columns);
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    const QString& tableName() const { return m_tableName; }
    // Runs statements on the new file; records inserted in dictionary order are put in place first.
    void exec(const QString& sql);
    // Declares the columns anew, for widths known only once every row is written: the same
    // columns of the same types, only their declared widths changed.
    void redeclare(const QString& columns);
    // A prepared INSERT with `count` parameters for the table's first `count` columns named.
    db::SqliteStatement& insert(const QString& columnNames, int count);
    void insertRow();

    // Writes the records inserted from here on in dictionary order (DictionaryOrder) of the text
    // field named, records of equal headwords in the order inserted, numbered 1..n by row id in
    // that order, and marks the table so (DictionaryMark). Call once, before insert(), while the
    // table is empty. The records wait in a temporary table outside the new file and are sorted
    // by SQLite on disk, so that memory stays small at any size; they take their places with the
    // next exec() or finish(), before any index is built on them.
    void orderAsDictionary(const QString& field);
    // Marks the table as one in dictionary order of `field` (DictionaryMark), for a writer that
    // gave its records their row ids 1..records in that order itself.
    void markAsDictionary(const QString& field, std::int64_t records);

    enum class Placement
    {
        Replace,  // the new table takes the place of one that was there
        NoReplace // fails when the target exists, also when it appeared while writing
    };

    // finish() and then install(Placement::Replace).
    void commit(Journal journal);
    // Ends the transaction, sets the journal mode, closes and makes the file durable.
    void finish(Journal journal);
    // Gives the finished file the target's name.
    void install(Placement placement);
    // Removes the target that install() put in place; several tables that belong together
    // take this way back when one of them cannot be installed.
    void withdraw();

private:
    [[noreturn]] void fail(const QString& what) const;
    void discard();
    // Copies the records waiting in dictionary order into the table and marks it.
    void placeInOrder();

    QString m_target;
    QString m_temporary;
    QString m_tableName;
    db::SqliteConnection m_db;
    std::unique_ptr<db::SqliteStatement> m_insert;
    bool m_installed = false;
    // The field of the dictionary order while records wait for it; empty otherwise.
    QString m_orderField;
    bool m_ordered = false;
};

} // namespace velorin::tools
