// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "BackgroundJob.h"
#include "DataSource.h"
#include "FieldLookupCache.h"
#include "MasterLink.h"
#include "OrderCheck.h"
#include "OrderedRecords.h"
#include "PendingRecord.h"
#include "RecordStore.h"
#include "RecordView.h"
#include "SlicedLoop.h"
#include "Table.h"
#include "TableStorage.h"
#include "runtime/EDatabaseError.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velorin::db {

// The open state of a Table. It ties together the file (storage), the records in memory
// (records), the visible ones and the cursor (view), the record being edited (pending)
// and the master link, and tells the table's listeners what changed.
class Table::Private
{
public:
    explicit Private(Table& table) : q(table) {}

    // What Table's own functions do; see Table.h.
    void setAliases(Aliases value);
    void setReadOnly(bool value) { readOnly = value; }
    bool isReadOnly() const { return readOnly; }
    void setErrorReporter(Table::ErrorReporter reporter) { errorReporter = std::move(reporter); }
    void setNetworkFileSystemProbe(Table::NetworkFileSystemProbe probe)
    {
        networkFileSystemProbe = std::move(probe);
    }
    void setMasterSource(DataSource* master);
    void setMasterFields(const QString& fieldName) { link.setMasterFields(fieldName); }
    void attach(DataSource* source);
    void detach(DataSource* source);

    void open();
    void close();
    // The destructor's part: settles as closing does, but never throws; a record that cannot
    // be stored is reported as lost.
    void destroy();
    bool isActive() const { return active; }

    int fieldCount() const { return int(fields.size()); }
    Field* field(int index) const;
    Field* findField(const QString& name) const { return lookup.find(fields, name); }

    const FilterRecordHook& filterHook() const { return hook; }
    void setFilterHook(FilterRecordHook value);
    bool isFiltered() const { return filtered; }
    void setFiltered(bool on);

    // Rows as the cursor and grids see them: the visible records plus a pending inserted one.
    int rowCount() const { return view.rowCount(insertRow()); }
    int row() const { return view.row(insertRow()); }
    void moveToRow(int row);
    QStringView valueAt(int row, int fieldIndex) const;

    DataSetState currentState() const { return state; }
    // The record states' own operations are Table's (see Table.h), which reaches in here.
    void refresh();
    void setForegroundLimit(std::size_t count) { foregroundLimit = count; }
    bool isBusy() const { return passPending; }

    // For Field. The record that field reads act on: the one under test during a filter
    // pass, the pending record in edit and insert state, else the current record.
    QStringView currentValue(int field) const;
    bool currentIsNull(int field) const;
    void writeField(int field, std::optional<QString> value);
    // Set while the filter hook tests a record.
    const bool* passFlag() const { return &testing; }

private:
    friend class Table;

    // Text that names the table and its alias in every error message.
    QString context() const;

    // Opening: file, fields, index, link and records; closeAll undoes it, also halfway.
    void openAll();
    void closeAll();
    void emitClosed();
    // What the storage asks for when the table opens.
    StorageRequest request() const;
    // The records as the table opens with them: read through their order (a marked dictionary
    // file), the first screen of them (other tables only read), or all.
    void holdRecords();

    // A read-only table whose file was replaced or removed since it opened is opened again on
    // the file now there, at the next move of the cursor or search: true when that happened,
    // the records and filter then rebuilt and the cursor on the first record (signals sent).
    // When it cannot be opened again, EDatabaseError says so once, and the table goes on with
    // what it read before.
    bool reopenIfChanged();

    // A record's value of a field whose column is not held, read from the file (the last
    // record read is kept); EDatabaseError when the file no longer gives it.
    const std::optional<QString>& fetched(std::uint32_t record, int field) const;
    // Holds a field not held yet (not large text) in memory, for grids and searches.
    void ensureColumn(int field) const;
    void ensureHeldColumns() const;
    // The value of a record's field, held or read.
    QStringView recordValue(std::uint32_t record, int field) const;
    // A read-only table opens with the records its first screen shows; any use of another
    // record, of a whole column or of the filter loads the rest first.
    void ensureRecord(std::uint32_t record) const
    {
        if (!ordered && !records.holds(record))
            loadAll();
    }
    void loadAll() const;
    // Takes a full load of the records in place of those held, checking it holds them.
    void installLoaded(RecordStore& all) const;
    // The id of a held or ordered record.
    RecordId idOf(std::uint32_t record) const
    {
        return ordered ? RecordId(record) + 1 : records.rowid(record);
    }

    // A table read through its order stops relying on it (a read or the check showed it
    // broken) and holds its records as a table without the mark does, for the rest of the
    // time it is open; later: at the next idle moment, where a read noticed it.
    void leaveOrder();
    void leaveOrderLater() const;
    // The filter pass again, as the user's last search asked for it, now that the records are
    // held otherwise.
    void runSearchAgain();

    // Rebuilds the visible records from the table order, the master link and the filter. A
    // newer rebuild stops an unfinished one. With `mayWait` (a new filter of a read-only table),
    // work over more records than foregroundLimit leaves the user-interface thread: the call then
    // returns false and finishPass() follows when that work ends; otherwise it is done now.
    bool rebuildVisible(bool mayWait = false);
    // The visible records of a detail whose table order starts with its numeric link field;
    // false when that does not apply.
    bool linkedRange(const Column& linkColumn, const QString& key);
    // A prefix test over one field of a read-only table, done or started; nullopt when it does
    // not apply.
    std::optional<bool> prefixSearch(int field, const UpperPrefix& prefix, const Column* linkColumn,
                                     const QString* key, bool mayWait);

    // The filter pass a new filter asks for: rebuildVisible(true); false when it ends later, and
    // finishPass() then puts the cursor on the first passing record with the signals.
    bool refilter();
    void runPass();
    void runPassLater();
    void finishPass();
    void failPass(const QString& message);
    // Stops the work of an unfinished filter pass (not a load, which any pass needs).
    void stopPass();
    bool mayWaitFor(std::size_t count) const { return openReadOnly && count > foregroundLimit; }
    // The records held in full with the fields given beyond those held, read on a thread of
    // its own; runPass() follows. `fold` names a field to keep upper-cased too (-1: none).
    // False when the storage cannot read on another thread: the caller then reads now.
    bool startLoad(const std::vector<bool>& wanted, int fold);
    // Every record loaded by `loader` on a thread of its own, the field `fold` also kept
    // upper-cased (-1: none); done() follows on this thread, with what failed if anything did.
    std::unique_ptr<BackgroundJob>
    loadElsewhere(std::shared_ptr<TableStorage> loader, const std::vector<bool>& wanted, int fold,
                  std::function<void(RecordStore& store, const QString& error)> done);
    // One field of every record read from the file on a thread of its own; the records whose
    // value begins with the prefix pass (a table without a master link). False as above.
    bool startScan(int field, const UpperPrefix& prefix);
    // What such a scan found, shown as the filter's result.
    void showScanned(const std::vector<RecordId>& ids, const QString& error);
    // Tells what background work ran into: to the reporter, else to the log.
    void report(const QString& message) const;

    int insertRow() const { return state == DataSetState::Insert ? pending.insertRow() : -1; }
    std::int64_t recordAtRow(int r) const { return view.recordAtRow(r, insertRow()); }

    // Record states and writing.
    void requireActive() const;
    void requireWritable() const;
    void startPending(DataSetState mode, int row);
    // Asks every link of the table's sources to write what its control changed.
    void updateLinks();
    // Stores the pending record if a field was written after it was started (links write
    // first), drops it otherwise; details settle first. A failing store leaves the record pending.
    void settle();
    // The same for this table's own record, its details left as they are.
    void settleOwn();
    void store();
    void drop();
    void deleteCurrent();
    // A record's values as this table holds them, as read from its storage.
    RecordValues originalValues(std::uint32_t record) const;
    // Tells the error reporter that the pending record could not be stored and is lost, with
    // its values and the failure's message.
    void reportLoss(const QString& message) const;
    // Rethrows a failed write, adding that the record is still pending when it is.
    [[noreturn]] static void throwPending(const EDatabaseError& error, bool recordPending);
    void showRecord(std::uint32_t record, int fallbackRow);

    // Refreshing: what others changed is noted and taken in at the next idle moment, when no
    // record is pending: the records named read again and put in place, or all of them
    // reloaded (on a thread of the storage's own where it has one).
    void noteChanges(const std::vector<TableStorage::Change>& changed);
    void scheduleRefresh();
    void refreshWhenSettled();
    void applyChanges();
    void reloadNow();
    // False when the storage loads only here.
    bool startReload();
    // A write of this table while a reload is under way, which its records may predate.
    void noteOwnWrite(RecordId id, TableStorage::Change::Kind kind);
    // The current record before a refresh, to stand on it again after.
    struct Standing
    {
        bool had = false;
        RecordId id = 0;
        RecordValues values;
        int row = -1;
    };
    Standing standing() const;
    // The visible records rebuilt after a refresh, the cursor back on the record it stood on
    // (else on the same row), with the signals; details follow where the current record changed.
    void showRefreshed(const Standing& before);
    bool anyPending() const;
    // After a record was settled: the refreshes it held back, here and in the masters above.
    void resumeRefreshes();

    std::vector<Table*> details() const;
    void settleDetails();
    void followDetails();
    void followMaster();

    Table& q;
    Aliases aliases;
    bool aliasesSet = false;
    MasterLink link;
    std::vector<QPointer<DataSource>> sources;
    FilterRecordHook hook;
    bool filtered = false;

    bool readOnly = false;
    bool openReadOnly = false;
    bool active = false;
    DataSetState state = DataSetState::Inactive;
    // Loading the rest of a table held in part changes no state a caller sees.
    mutable std::unique_ptr<TableStorage> storage;
    std::vector<FieldDefinition> definitions;
    std::vector<FieldType> types;
    std::vector<std::unique_ptr<Field>> fields;
    // A cache: finding a field changes nothing a caller sees.
    mutable FieldLookupCache lookup;
    std::vector<int> indexFields;
    // Columns of a read-only table are held as they are first needed.
    mutable RecordStore records;
    std::vector<bool> large;
    // The fields loaded at open, an empty list meaning all.
    std::vector<bool> held;
    RecordView view;
    PendingRecord pending;

    mutable std::int64_t fetchedRecord = -1;
    mutable std::vector<std::optional<QString>> fetchedValues;

    // Set while the filter hook tests a record.
    bool testing = false;
    Table::ErrorReporter errorReporter;
    Table::NetworkFileSystemProbe networkFileSystemProbe;
    // Set while the table is destroyed: a record that cannot be stored then is lost.
    bool destroying = false;
    std::uint32_t testRecord = 0;
    // A refresh was asked for and is not done yet; queued: a call to do it is on its way.
    bool refreshWanted = false;
    bool refreshQueued = false;
    // Records others changed, not taken in yet; more than this many at once are reloaded.
    std::vector<TableStorage::Change> changedRecords;
    static constexpr std::size_t kMostChangesRead = 32;

    // Read through their order: the records of a marked dictionary file, none of them held.
    mutable std::unique_ptr<OrderedRecords> ordered;
    mutable bool orderLeaving = false;
    // The order did not hold: the file is read as one without the mark until it is closed.
    bool orderGivenUp = false;
    // The file change the user was told of, when opening the file again failed.
    QString changeTold;
    // Records beyond which work over every record leaves the user-interface thread.
    std::size_t foregroundLimit = Table::kForegroundLimit;
    bool passPending = false;
    // Set while the first slice of a sliced hook pass runs within rebuildVisible.
    bool slicesInline = false;
    // Work of the filter pass under way, last so that it ends before the rest goes.
    std::unique_ptr<SlicedLoop> slices;
    std::unique_ptr<BackgroundJob> scanJob;
    mutable std::unique_ptr<BackgroundJob> loadJob;
    std::unique_ptr<OrderCheck> orderCheck;
    std::unique_ptr<BackgroundJob> reloadJob;
};

} // namespace velorin::db
