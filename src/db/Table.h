// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "Aliases.h"
#include "DataSetSignals.h"
#include "Field.h"
#include "FilterRecordHook.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velorin::db {

class DataSource;

enum class DataSetState
{
    Inactive,
    Browse,
    Edit,
    Insert
};

// A table of a database alias, opened by alias and table name (a file in the alias's
// folder). Records of an open table are held in memory; posts and deletes are written
// through to the file, each in its own transaction, before the call returns. A table opened
// read-only holds less (see setReadOnly): a marked dictionary file none of its records at all.
// A read-only table whose file is replaced while it is open (a package upgrade) takes up the
// file now there at the next move of the cursor or filtering.
//
// Visible records are those that pass the filter hook while filtering is on (all records
// otherwise), and for a detail table only those linked to the master's current record.
// Rows below are positions among the visible records, counted from 0.
class Table : public DataSetSignals
{
    Q_OBJECT
public:
    explicit Table(QObject* parent = nullptr);
    ~Table() override;

    // Design-time settings, made while the table is closed.
    void setAliases(Aliases aliases); // default: Aliases::fromEnvironment() at open time
    void setDatabaseName(const QString& alias);
    const QString& databaseName() const { return m_databaseName; }
    void setTableName(const QString& name);
    const QString& tableName() const { return m_tableName; }
    void setIndexName(const QString& name); // the index a master link runs on (e.g. "pn1")
    // A table opened read-only holds in memory only the fields that searches and grids scan
    // (not large text: memo fields and text fields wider than kLargeTextWidth); the other
    // fields of a record are read from the file when asked for. Editing, inserting and
    // deleting raise EDatabaseError "Cannot modify a read-only dataset".
    void setReadOnly(bool readOnly);
    bool readOnly() const;
    static constexpr int kLargeTextWidth = 255;
    // Records a read-only table without index fields loads at open, enough for a grid's first
    // screen; the rest is loaded when first needed. A dictionary file written in dictionary
    // order and marked so (DictionaryMark) loads none: its records are read as they are shown,
    // and a headword search is a binary search over the file.
    static constexpr std::size_t kFirstRecords = 256;
    // Work over every record of a read-only table for a new filter (loading the records, reading
    // a field of each from the file, calling a filter hook for each) leaves the user-interface
    // thread beyond this many records: file reads go to a thread of their own, hook calls run in
    // slices of at most this many records between events. The filter's results then show when
    // that work ends (busy() until then), with the same signals and cursor move, and a newer
    // filter stops it. Tests set a small limit.
    static constexpr std::size_t kForegroundLimit = 20000;
    void setForegroundLimit(std::size_t records);
    // A filter's work is under way; its results are not shown yet.
    bool busy() const;
    const QString& indexName() const { return m_indexName; }
    void setMasterSource(DataSource* master);
    void setMasterFields(const QString& fieldName); // link field, e.g. "PNO"

    // Told what cannot be thrown: a written record whose final store fails while the table
    // is destroyed, and the failure of a filter's work that ended in the background. Without
    // a reporter the message goes to the log.
    using ErrorReporter = std::function<void(const QString& message)>;
    void setErrorReporter(ErrorReporter reporter);

    // Names the network file system that holds a table file's folder ("NFS"), empty for a
    // local one; a table file there is only read. By default the kernel's file system type
    // of the folder decides.
    using NetworkFileSystemProbe = std::function<QString(const QString& folder)>;
    void setNetworkFileSystemProbe(NetworkFileSystemProbe probe);

    // Opening: EDatabaseError naming alias and table for an unknown alias, a missing folder
    // or file, a file that is no table, a missing index; a bound control's missing field
    // fails the opening too (see DataLink). Opening an open table does nothing.
    void open();
    void close();
    void setActive(bool active);
    bool active() const;

    // Field definitions in the table's own order.
    int fieldCount() const;
    Field* field(int index) const;
    // Without regard to letter case; nullptr when there is none.
    Field* findField(const QString& name) const;
    // As findField, but EDatabaseError "Field '<name>' not found" when there is none.
    Field* fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    // Filter hook and filtered flag. While open, setting the flag always puts the cursor on
    // the first record that passes; the filtering changes only when the value differs, but
    // setting it on while it is on re-runs the hook over every record from the start.
    // Replacing the hook while filtering is on re-runs it and goes to the first record too.
    // During a pass the hook's field reads see the record under test.
    const FilterRecordHook& onFilterRecord() const;
    void setOnFilterRecord(FilterRecordHook hook);
    bool filtered() const;
    void setFiltered(bool on);

    // Cursor.
    void first();
    void prior();
    void next();
    void last();
    // The cursor stands on the first (bof) or last (eof) visible record, or there is none.
    bool bof() const;
    bool eof() const;
    bool isEmpty() const;
    int recordCount() const; // visible records
    int currentRow() const;  // -1 when there is no visible record
    void moveToRow(int row);

    // Value of a visible record's field without moving the cursor (for grids).
    QStringView valueAt(int row, int fieldIndex) const;

    // Record states and writing.
    DataSetState state() const;
    void edit();
    void insert();
    void append();
    void post();
    // Asks the bound controls whose text was changed to write it to their fields, without storing.
    void updateRecord();
    void cancel();
    void deleteRecord();

    // Rereads the records from the table's storage at the next idle moment (a queued call),
    // as a storage asks when others changed the table. While a record of this table or of
    // one of its details is pending, it waits until that record is settled. The cursor stays
    // on the record it stood on where that is still there.
    void refresh();

private:
    friend class Field;
    friend class DataSource;
    void attach(DataSource* source);
    void detach(DataSource* source);

    class Private;
    std::unique_ptr<Private> d;
    QString m_databaseName;
    QString m_tableName;
    QString m_indexName;
};

} // namespace velorin::db
