// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TableStorage.h"

#include "RecordStore.h"

namespace velorin::db {

// Default for a storage whose load() fills every column: nothing is read, and the column is only
// marked loaded so the table stops asking for it.
void TableStorage::loadColumn(const std::vector<FieldDefinition>& /*fields*/,
                              const std::vector<int>& /*indexFields*/, int field, RecordStore& store) const
{
    store.setLoaded(std::size_t(field), true);
}

void TableStorage::scan(const std::vector<FieldDefinition>& /*fields*/,
                        const std::vector<int>& /*indexFields*/, int field, const RecordStore& store,
                        qsizetype /*characters*/, const std::function<void(std::uint32_t, QStringView)>& test)
{
    // Reads from the column the store already holds, so `characters` is not used and each test
    // gets the whole value; a null field is passed as an empty view.
    const Column& column = store.column(std::size_t(field));
    for (const std::uint32_t record : store.order())
        test(record, column.isNull(record) ? QStringView() : column.value(record));
}

void TableStorage::scanIds(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                           int field, qsizetype /*characters*/,
                           const std::function<bool(RecordId, QStringView)>& test)
{
    // Only `field` is wanted, so load() leaves the other columns unloaded in this temporary store,
    // which is dropped on return.
    std::vector<bool> wanted(fields.size(), false);
    wanted[std::size_t(field)] = true;
    RecordStore store;
    load(fields, indexFields, store, wanted);
    const Column& column = store.column(std::size_t(field));
    for (const std::uint32_t record : store.order()) {
        // A false from test() ends the scan at once.
        if (!test(store.rowid(record), column.value(record)))
            return;
    }
}

} // namespace velorin::db
