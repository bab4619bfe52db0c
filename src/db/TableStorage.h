// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "FieldType.h"
#include "OrderedRecords.h"
#include "runtime/EDatabaseError.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velorin::db {

class RecordStore;

// One field as the storage declares it; size is the width of a Text field, 0 for the others.
struct FieldDefinition
{
    QString name;
    FieldType type;
    int size;
};

// A record's values as text, in field order; nullopt is an empty (null) field. Numbers are
// written as QString::number(value, 'g', 15) with the regional decimal separator, integers
// in decimal, date-times in ISO 8601 (date only at midnight), as Field reads and writes them.
using RecordValues = std::vector<std::optional<QString>>;

// Identifies a record of an open table for as long as it is open. A SQLite table uses its row
// id; a storage whose records are found otherwise (a server table by its primary key) numbers
// them itself and finds them by the original values it is given with each write.
using RecordId = std::int64_t;

// What a table asks of its storage when it opens.
struct StorageRequest
{
    QString alias;
    QString tableName;
    // Names the table and its alias in every message ("table 'X' of alias 'Y'").
    QString context;
    // The index a master link runs on, NAME:FIELD, for the command that converts a Paradox table.
    QString indexForImport;
    // The network file system that holds a folder ("NFS", "CIFS"), empty for a local one;
    // when unset, the folder's file system type as the kernel reports it decides.
    std::function<QString(const QString& folder)> networkFileSystemOf;
};

// Where the records of an open table live: a SQLite file in the alias's folder, or a table on
// a database server. TableStorageFactory opens one from what the alias leads to; the Table
// above it (records in memory, cursor, filter, master link, record states, data sources) is
// the same for every storage. All calls come from the user-interface thread.
//
// What each operation must guarantee:
//
// - Opening (the implementation's constructor or factory) fails with EDatabaseError
//   "Cannot open <context>: <reason>" (failOpen) for anything that stops the table from being
//   read: unreachable storage, missing table, an unknown field type.
// - fields() gives every field in the table's own order, each mapped to one FieldType; it is
//   asked once, right after opening. The vectors of definitions passed to later calls are
//   these.
// - indexFields() gives the fields of the named index (name compared without regard to case)
//   in the index's order, for the master link and the table order; EDatabaseError "Cannot
//   open …: the table has no index '<name>'" when there is none.
// - load() fills the store with every record: RecordStore::reset, one appendRowid(RecordId)
//   per record with its values column by column, then resetOrder. Records come in table order:
//   by the index fields (nulls first, numbers by value, text by its UTF-16 code units) and then
//   by RecordId, the order RecordStore::placeInOrder keeps for records stored later. Fields that
//   `wanted` leaves out (only asked for tables opened read-only) are setLoaded(false).
//   loadStart(), firstIndexFields(), loadColumn() and scan() serve read-only tables held in
//   part; their defaults are right for a storage that always loads everything.
// - read() gives one record's values as stored now, or nullopt when it is no longer there
//   (deleted by someone else); it never changes the store the table holds (see below for
//   what a server storage notes of it).
// - checkUnchanged() throws EDatabaseError "Cannot read <context>: <reason>" when the storage no
//   longer holds the table that was opened (its file replaced or removed): reads of a table
//   held only in part would otherwise mix two tables.
// - readOnlyReason() is empty for a table this process may write; otherwise it says why not,
//   as the end of "Cannot store the record in <context>: <reason>".
// - insert(), update() and remove() (implemented as insertRecord(), updateRecord(),
//   removeRecord()) each make one transaction that is committed before they return; when they
//   throw, nothing at all was written. The wrappers refuse with readOnlyReason() when it is not
//   empty, so the implementations are called only for a writable table. Failures are
//   EDatabaseError "Cannot store the record in <context>: <reason>" (insert, update) or
//   "Cannot delete the record from <context>: <reason>" (remove; failStore, failDelete),
//   written for the user: a violated key, a lock held by another program, a full disk, a lost
//   connection. The table adds that the record is still pending and keeps it so.
//   `written` lists the fields to write: for an insert those the record sets, for an update
//   those changed; never an Autoincrement field. `original` is the record as this table read
//   it: a storage shared by several workstations writes or deletes only while the stored
//   record still holds those values, and otherwise refuses ("The record was changed by another
//   user since it was read", "… was deleted by another user") without writing.
//   insert() returns the new record's id and every value as stored, engine-assigned ones
//   (Autoincrement) included; update() returns the values as stored. The table holds what they
//   return in place of what it wrote, so values come back written as load() writes them.
// - For a table that is only read, and held in part (no index fields, no master link):
//   orderedRecords() gives its records one at a time in dictionary order of a field when the
//   storage holds them so and says so (a marked dictionary file), null otherwise; scanIds()
//   reads one field of every record in table order without a store; openAnother() opens a
//   second storage on the very table this one opened, for work on a thread of its own
//   (BackgroundJob), where all of its calls then come from; interrupt() may be called from any
//   thread while such a call reads, which then ends with EDatabaseError; changeSinceOpened()
//   says why the storage no longer holds the table it opened ("its file '…' was replaced while
//   the table was open"), empty while it does.
// - A storage that learns that others changed the table (a server's notification, or a write
//   refused because another user changed the record) calls notifyChanged(), with the records
//   that changed where it knows them, else with none, which means any record may have. The
//   table only notes it and, at its next idle moment, never while a record of it or of a
//   detail is pending, reads those records again with read() and puts them in place, or
//   reloads everything with load(): once the user cancels, the values now stored show. A
//   storage that checks what it writes against what was read (a server) takes the values
//   read() gives as those its next write of the record is checked against: the table holds
//   them in place of its own.
// - openLoader() gives, for a storage whose load() takes long, a second storage on the same
//   table whose load() may run on a thread of its own and numbers the records as this one
//   does; adoptLoad() then makes this storage take what that load learnt, once the table holds
//   its records. Null (load here) by default.
class TableStorage
{
public:
    struct Inserted
    {
        RecordId id;
        RecordValues values;
    };

    // A record another workstation wrote, as the storage learnt of it.
    struct Change
    {
        enum class Kind
        {
            Inserted,
            Updated,
            Deleted
        };
        RecordId id;
        Kind kind;
    };
    // The records that changed; empty when which ones is not known.
    using ChangeHandler = std::function<void(const std::vector<Change>& changed)>;

    virtual ~TableStorage() = default;
    TableStorage(const TableStorage&) = delete;
    TableStorage& operator=(const TableStorage&) = delete;

    // EDatabaseError "Cannot open <context>: <reason>".
    [[noreturn]] static void failOpen(const QString& context, const QString& reason)
    {
        throw EDatabaseError(QStringLiteral("Cannot open %1: %2").arg(context, reason));
    }

    // Structure.
    virtual std::vector<FieldDefinition> fields() = 0;
    virtual std::vector<int> indexFields(const QString& indexName, int fieldCount) = 0;
    virtual QString readOnlyReason() const = 0;

    // Reading.
    virtual void load(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                      RecordStore& store, const std::vector<bool>& wanted = {}) = 0;
    // The first `first` records in table order of a table without index fields, and the count
    // of all (RecordStore::setPartial); false, with nothing loaded, when there are no more than
    // `first` or the storage does not load in part. The rest comes with load().
    virtual bool loadStart(const std::vector<FieldDefinition>& /*fields*/, RecordStore& /*store*/,
                           const std::vector<bool>& /*wanted*/, std::size_t /*first*/)
    {
        return false;
    }
    // Which fields the table's first index holds; a read-only table holds those from the start.
    // None by default: then every field but large text is held.
    virtual std::vector<bool> firstIndexFields(int fieldCount) const
    {
        return std::vector<bool>(std::size_t(fieldCount), false);
    }
    // Loads one column left unloaded by load(), for the records the store holds. By default
    // every column was loaded: it is only marked so.
    virtual void loadColumn(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                            int field, RecordStore& store) const;
    // Calls test(record, value) for one field of every record of the store, in table order,
    // with the value's first `characters` characters at least (all of it when shorter). By
    // default from the column the store holds.
    virtual void scan(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                      int field, const RecordStore& store, qsizetype characters,
                      const std::function<void(std::uint32_t, QStringView)>& test);
    virtual std::optional<RecordValues> read(const std::vector<FieldDefinition>& fields, RecordId id) = 0;
    virtual void checkUnchanged() const {}

    // Reading without holding (see above). scanIds() gives test() each record's id and the first
    // `characters` characters at least of its value (all of it when `characters` is negative);
    // test() returns false to stop. The default holds the field's column for a moment.
    virtual std::unique_ptr<OrderedRecords> orderedRecords(const std::vector<FieldDefinition>& /*fields*/)
    {
        return nullptr;
    }
    virtual void scanIds(const std::vector<FieldDefinition>& fields, const std::vector<int>& indexFields,
                         int field, qsizetype characters,
                         const std::function<bool(RecordId, QStringView)>& test);
    virtual std::unique_ptr<TableStorage> openAnother() const { return nullptr; }
    virtual void interrupt() {}
    virtual QString changeSinceOpened() const { return {}; }

    // Loading elsewhere (see above).
    virtual std::unique_ptr<TableStorage> openLoader() const { return nullptr; }
    virtual void adoptLoad(TableStorage& /*loader*/) {}

    // Writing, refused with readOnlyReason() when it is not empty.
    Inserted insert(const std::vector<FieldDefinition>& fields, const RecordValues& values,
                    const std::vector<std::size_t>& written)
    {
        refuseIfReadOnly(&TableStorage::failStore);
        return insertRecord(fields, values, written);
    }
    RecordValues update(const std::vector<FieldDefinition>& fields, RecordId id, const RecordValues& original,
                        const RecordValues& values, const std::vector<std::size_t>& written)
    {
        refuseIfReadOnly(&TableStorage::failStore);
        return updateRecord(fields, id, original, values, written);
    }
    void remove(const std::vector<FieldDefinition>& fields, RecordId id, const RecordValues& original)
    {
        refuseIfReadOnly(&TableStorage::failDelete);
        removeRecord(fields, id, original);
    }

    // Whom notifyChanged() tells; one handler, replaced by the next.
    void setChangeHandler(ChangeHandler handler) { m_changeHandler = std::move(handler); }

protected:
    explicit TableStorage(QString context) : m_context(std::move(context)) {}
    const QString& context() const { return m_context; }
    [[noreturn]] void failStore(const QString& reason) const
    {
        throw EDatabaseError(QStringLiteral("Cannot store the record in %1: %2").arg(m_context, reason));
    }
    [[noreturn]] void failDelete(const QString& reason) const
    {
        throw EDatabaseError(QStringLiteral("Cannot delete the record from %1: %2").arg(m_context, reason));
    }
    void notifyChanged(const std::vector<Change>& changed = {}) const
    {
        if (m_changeHandler)
            m_changeHandler(changed);
    }

    virtual Inserted insertRecord(const std::vector<FieldDefinition>& fields, const RecordValues& values,
                                  const std::vector<std::size_t>& written) = 0;
    virtual RecordValues updateRecord(const std::vector<FieldDefinition>& fields, RecordId id,
                                      const RecordValues& original, const RecordValues& values,
                                      const std::vector<std::size_t>& written) = 0;
    virtual void removeRecord(const std::vector<FieldDefinition>& fields, RecordId id,
                              const RecordValues& original) = 0;

private:
    void refuseIfReadOnly(void (TableStorage::*fail)(const QString&) const) const
    {
        const QString reason = readOnlyReason();
        if (!reason.isEmpty())
            (this->*fail)(reason);
    }

    QString m_context;
    ChangeHandler m_changeHandler;
};

} // namespace velorin::db
