#pragma once

#include "DataSource.h"
#include "FieldLookupCache.h"
#include "MasterLink.h"
#include "PendingRecord.h"
#include "RecordStore.h"
#include "RecordView.h"
#include "Table.h"
#include "TableStorage.h"

#include <QPointer>
#include <cstdint>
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

    // Text that names the table and its alias in every error message.
    QString context() const;

    // Opening: file, fields, index, link and records; closeAll undoes it, also halfway.
    void openAll();
    void closeAll();

    // The record that field reads act on: the one under test during a filter pass,
    // the pending record in edit and insert state, else the current record.
    QStringView currentValue(int field) const;
    bool currentIsNull(int field) const;

    // Rebuilds the visible records from the table order, the master link and the filter.
    void rebuildVisible();

    // Rows as the cursor and grids see them: the visible records plus a pending inserted one.
    int insertRow() const { return state == DataSetState::Insert ? pending.insertRow() : -1; }
    int rowCount() const { return view.rowCount(insertRow()); }
    int row() const { return view.row(insertRow()); }
    std::int64_t recordAtRow(int r) const { return view.recordAtRow(r, insertRow()); }

    // Record states and writing.
    void requireActive() const;
    void startPending(DataSetState mode, int row);
    // Asks every link of the table's sources to write what its control changed.
    void updateLinks();
    // Stores the pending record if a field was written after it was started (links write
    // first), drops it otherwise; details settle first. A failing store leaves the record pending.
    void settle();
    void store();
    void drop();
    void writeField(int field, std::optional<QString> value);
    void deleteCurrent();
    void readBack(std::uint32_t record);
    void showRecord(std::uint32_t record, int fallbackRow);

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

    bool active = false;
    DataSetState state = DataSetState::Inactive;
    TableStorage storage;
    std::vector<FieldDefinition> definitions;
    std::vector<FieldType> types;
    std::vector<std::unique_ptr<Field>> fields;
    FieldLookupCache lookup;
    std::vector<int> indexFields;
    RecordStore records;
    RecordView view;
    PendingRecord pending;

    // Set while the filter hook tests a record.
    bool testing = false;
    Table::ErrorReporter errorReporter;
    // Set while the table is destroyed: a record that cannot be stored then is lost.
    bool destroying = false;
    std::uint32_t testRecord = 0;
};

} // namespace velorin::db
