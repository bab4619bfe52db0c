// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TablePrivate.h"

#include "DataLink.h"
#include "NumberText.h"
#include "TableStorageFactory.h"
#include "runtime/EDatabaseError.h"

#include <QMetaObject>
#include <algorithm>

namespace velorin::db {

// ---------------------------------------------------------------------------------------
// Settings and data sources

void Table::Private::setAliases(Aliases value)
{
    aliases = std::move(value);
    // Marks the aliases as given, so openAll keeps them instead of reading them from the
    // environment.
    aliasesSet = true;
}

void Table::Private::setMasterSource(DataSource* master)
{
    // Setting the same master again changes nothing, so the detail is not removed from and added
    // back to the same source.
    if (link.source() == master)
        return;
    // The old master's source lets go of this table before the link moves; a null master leaves
    // the table with no master at all.
    if (link.source())
        link.source()->removeDetail(&q);
    link.setSource(master);
    if (master)
        master->addDetail(&q);
}

void Table::Private::attach(DataSource* source)
{
    // Detaching first keeps each source listed once. It also drops every source already destroyed,
    // because detach removes null pointers along with the given one.
    detach(source);
    sources.emplace_back(source);
}

void Table::Private::detach(DataSource* source)
{
    // Erase-remove: one sweep drops both the given source and any QPointer whose source is gone.
    sources.erase(
        std::remove_if(sources.begin(), sources.end(),
                       [source](const QPointer<DataSource>& s) { return s.isNull() || s == source; }),
        sources.end());
}

Field* Table::Private::field(int index) const
{
    // Negative and too-large indexes give null instead of reaching the vector, so a caller may
    // pass any int.
    if (index < 0 || index >= int(fields.size()))
        return nullptr;
    return fields[std::size_t(index)].get();
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void Table::Private::open()
{
    // Opening an open table does nothing and emits nothing.
    if (active)
        return;
    // Any failure while opening, filtering or binding closes everything again. The table is then
    // left inactive with no storage, and the exception goes on to the caller.
    try {
        openAll();
        // The state and the active flag are set before the view is built, because the field reads
        // made while filtering check them.
        state = DataSetState::Browse;
        active = true;
        rebuildVisible();
        view.toFirst();
        // Controls are bound only once the fields exist, which openAll has just made.
        for (const QPointer<DataSource>& source : sources) {
            if (!source)
                continue;
            for (DataLink* dataLink : source->links())
                dataLink->bindFields();
        }
    } catch (...) {
        closeAll();
        throw;
    }
    // Signals go out only after the whole open succeeded; a failed open emits none of them.
    Q_EMIT q.activeChanged(true);
    Q_EMIT q.stateChanged();
    Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    // Details rebuild for the master's first record only now that the master is active and has a
    // cursor.
    followDetails();
}

void Table::Private::close()
{
    if (!active)
        return;
    // A pending record is stored or dropped before the storage goes: details settle theirs first,
    // then this table settles its own, so a failing store leaves the table open.
    settle();
    closeAll();
    // Details then follow a closed master, so each detail rebuilds for an inactive master.
    emitClosed();
    followDetails();
}

void Table::Private::emitClosed()
{
    Q_EMIT q.activeChanged(false);
    Q_EMIT q.stateChanged();
    Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
}

void Table::Private::destroy()
{
    // A written pending record is stored as on closing. One that cannot be stored here is
    // lost: the reporter is told once, with the record's values. A detail keeps a record it
    // cannot store pending and reports it when it goes itself.
    destroying = true;
    // A detail's failure is swallowed here: the detail keeps its record pending and reports it
    // when it is destroyed itself.
    for (Table* detail : details()) {
        try {
            detail->d->settle();
        } catch (...) {
        }
    }
    // When the store throws, the pending values are still there (store clears them only on
    // success), so reportLoss can list them.
    try {
        settleOwn();
    } catch (const Exception& e) {
        reportLoss(e.message());
    } catch (const std::exception& e) {
        reportLoss(QString::fromUtf8(e.what()));
    }
    // Only an open table closes and signals; details are then told that their master has closed.
    if (active) {
        closeAll();
        emitClosed();
        for (Table* detail : details()) {
            try {
                detail->d->followMaster();
            } catch (...) {
            }
        }
    }
    // The master's source drops this table from its details, so the master stops driving a table
    // that is going away.
    if (link.source())
        link.source()->removeDetail(&q);
    // The list is copied before the walk, so the loop does not depend on sources staying unchanged
    // while each one lets go of this table.
    const auto attached = sources;
    for (const QPointer<DataSource>& source : attached) {
        // Only a source still pointing at this table is cleared; one already moved to another data
        // set is left as it is.
        if (source && source->dataSet() == &q)
            source->setDataSet(nullptr);
    }
}

QString Table::Private::context() const
{
    // The text used in every error message, e.g. "table 'words' of alias 'dict'".
    return QStringLiteral("table '%1' of alias '%2'").arg(q.m_tableName, q.m_databaseName);
}

StorageRequest Table::Private::request() const
{
    // The index for import stays empty unless an index is named. The network file system probe
    // travels with every open, including the second connections made from the storage.
    StorageRequest request{q.m_databaseName, q.m_tableName, context(), QString(), networkFileSystemProbe};
    // Index name, a colon, then the master fields, or "FIELD" when there are none. For example,
    // index "ByName" with master fields "ID" gives "ByName:ID".
    if (!q.m_indexName.isEmpty())
        request.indexForImport =
            q.m_indexName + QLatin1Char(':') +
            (link.masterFields().isEmpty() ? QStringLiteral("FIELD") : link.masterFields());
    return request;
}

void Table::Private::openAll()
{
    // Aliases never given are read from the environment at each open.
    if (!aliasesSet)
        aliases = Aliases::fromEnvironment();
    // The factory opens the storage or throws; on a throw, open's catch closes everything again.
    storage = TableStorageFactory::open(aliases, request());
    // Changes the storage notices come back through noteChanges, which queues a refresh rather
    // than changing records at once.
    storage->setChangeHandler(
        [this](const std::vector<TableStorage::Change>& changed) { noteChanges(changed); });
    definitions = storage->fields();
    // One Field per definition, in definition order, so a field's index is its position both in
    // fields and in types.
    for (const FieldDefinition& definition : definitions) {
        fields.push_back(std::make_unique<Field>(q, int(fields.size()), definition.name, definition.type,
                                                 definition.size));
        types.push_back(definition.type);
    }
    // The index fields and the link field are worked out again at each open; they are never kept
    // from an earlier open.
    indexFields.clear();
    link.setLinkField(-1);
    // Index fields are asked for only when an index is named. They give the table order, and their
    // first one is the link field.
    if (!q.m_indexName.isEmpty())
        indexFields = storage->indexFields(q.m_indexName, int(fields.size()));
    // The link field is the first index field when an index is named, else the field named by the
    // master fields. A name that finds no field ends the open through failOpen.
    if (!link.masterFields().isEmpty()) {
        if (!indexFields.empty()) {
            link.setLinkField(indexFields.front());
        } else {
            const Field* linkField = q.findField(link.masterFields());
            if (!linkField)
                TableStorage::failOpen(context(),
                                       QStringLiteral("Field '%1' not found").arg(link.masterFields()));
            link.setLinkField(linkField->index());
        }
    }
    // The read-only choice is fixed for as long as the table stays open; changing readOnly later
    // takes effect at the next open.
    openReadOnly = readOnly;
    std::vector<bool> wanted;
    // The large flags stay all false for a writable table: only a read-only table leaves large
    // text in the file.
    large.assign(fields.size(), false);
    if (openReadOnly) {
        // Held from the start: the fields of the table's first index (a dictionary's headword),
        // else every field but large text; the others are read when first needed.
        const std::vector<bool> indexed =
            indexFields.empty() ? storage->firstIndexFields(int(fields.size())) : std::vector<bool>();
        // With no first index at all, every field that is not large is held.
        const bool anyIndexed = std::find(indexed.begin(), indexed.end(), true) != indexed.end();
        wanted.resize(fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const FieldDefinition& definition = definitions[f];
            // Large means memo, or text wider than kLargeTextWidth; such values are read one
            // record at a time.
            large[f] = definition.type == FieldType::Memo ||
                       (definition.type == FieldType::Text && definition.size > Table::kLargeTextWidth);
            const bool linkOrOrder =
                int(f) == link.linkField() ||
                std::find(indexFields.begin(), indexFields.end(), int(f)) != indexFields.end();
            // Link and order fields are always held. The others are held only when they are not
            // large and either no first index exists or they belong to it. For example, with a
            // first index on the headword alone, only the headword is held besides the link and
            // order fields.
            wanted[f] = linkOrOrder || (!large[f] && (!anyIndexed || indexed[f]));
        }
    }
    held = wanted;
    holdRecords();
}

void Table::Private::holdRecords()
{
    // Any records held before are dropped; what follows holds them again, or holds none at all
    // when the table is ordered.
    records.clear();
    // A partial start is allowed only for a read-only table with no named order and no master
    // link, since those need every record at once.
    const bool inPart = openReadOnly && indexFields.empty() && link.linkField() < 0;
    // After the order failed once, the table stays loaded until it is reopened: reopenIfChanged
    // clears orderGivenUp.
    if (inPart && !orderGivenUp) {
        // Null when the file holds no usable order; the table then falls back to loading its
        // records.
        ordered = storage->orderedRecords(definitions);
        if (ordered) {
            // The mark could be older than an edit made by other means: the order is checked
            // once, off this thread, and given up when it does not hold.
            std::unique_ptr<TableStorage> another;
            try {
                // Failing to open a second connection only skips the check. A null result skips it
                // the same way.
                another = storage->openAnother();
            } catch (const EDatabaseError&) {
                // No second look at the file: the reads of the table itself still notice.
            }
            if (another)
                orderCheck = std::make_unique<OrderCheck>(&q, std::move(another), definitions,
                                                          ordered->field(), ordered->size(), [this] {
                                                              // From the event loop: nothing is thrown.
                                                              try {
                                                                  leaveOrder();
                                                              } catch (const Exception& e) {
                                                                  report(e.message());
                                                                  return;
                                                              }
                                                              runSearchAgain();
                                                          });
            // An ordered table holds no records: rows are read from the file as they are shown.
            return;
        }
    }
    // loadStart holds only the first kFirstRecords and returns false when it cannot. A table that
    // may not start in part, or whose start fails, loads every record at once.
    if (!inPart || !storage->loadStart(definitions, records, held, Table::kFirstRecords))
        storage->load(definitions, indexFields, records, held);
}

void Table::Private::loadAll() const
{
    // A background load under way is finished first, so what it read is installed before anything
    // is decided here.
    if (loadJob)
        loadJob->finishNow();
    // Records already complete need nothing more; loadAll is called before every column load, so
    // this return is the common case.
    if (!records.partial())
        return;
    RecordStore all;
    storage->load(definitions, indexFields, all, held);
    // installLoaded refuses a load whose records are not those already numbered.
    installLoaded(all);
}

void Table::Private::installLoaded(RecordStore& all) const
{
    // Records keep their numbers: every load numbers them in table order.
    bool same = all.size() == records.order().size();
    // Every record held must keep its rowid at its number. A differing count or any differing
    // rowid means the file changed, and then the records held stay as they were.
    for (std::uint32_t record = 0; same && record < records.size(); ++record)
        same = all.rowid(record) == records.rowid(record);
    if (!same)
        throw EDatabaseError(
            QStringLiteral("Cannot read %1: its records changed while the table was open").arg(context()));
    records = std::move(all);
}

void Table::Private::leaveOrder()
{
    // Does nothing unless the table is ordered, so a second call after the first one is harmless.
    if (!ordered)
        return;
    // The pass, the check and the order all read through the ordered numbering, so all three go
    // before the records are loaded.
    stopPass();
    orderCheck.reset();
    ordered.reset();
    // Set before holdRecords runs, so that it loads the records instead of trying the order again.
    orderGivenUp = true;
    // The one-record cache and the view are numbered by the order, which is gone, so both are
    // cleared.
    fetchedRecord = -1;
    fetchedValues.clear();
    view.clear();
    holdRecords();
}

void Table::Private::leaveOrderLater() const
{
    // Only one departure is queued at a time, however many reads notice that a record is missing.
    if (orderLeaving)
        return;
    orderLeaving = true;
    // Noticed by a read, which changes nothing; the table itself changes later.
    Private* self = q.d.get();
    QMetaObject::invokeMethod(
        &q,
        [self] {
            self->orderLeaving = false;
            // By the time it runs, the table may have closed or left the order already; then there
            // is nothing to do.
            if (!self->active || !self->ordered)
                return;
            try {
                // Errors are reported, not thrown, because this runs from the event loop.
                self->leaveOrder();
            } catch (const Exception& e) {
                self->report(e.message());
                return;
            }
            self->runSearchAgain();
        },
        Qt::QueuedConnection);
}

void Table::Private::runSearchAgain()
{
    // As a search does: the records that pass now, the cursor on the first of them.
    passPending = true;
    try {
        runPass();
    } catch (const Exception& e) {
        failPass(e.message());
    }
}

bool Table::Private::reopenIfChanged()
{
    // Only an open read-only table follows a replaced file; a writable table keeps its connection.
    if (!active || !openReadOnly || !storage)
        return false;
    // Empty while the file found at open is still the file at its path.
    const QString change = storage->changeSinceOpened();
    // A change already told is not retried: a failed reopen is reported once per change, and later
    // reads keep the old records.
    if (change.isEmpty() || change == changeTold)
        return false;
    std::unique_ptr<TableStorage> fresh;
    std::vector<int> freshIndex;
    try {
        // The fresh connection is opened before anything held is dropped, so a failure leaves the
        // table as it was.
        fresh = TableStorageFactory::open(aliases, request());
        const std::vector<FieldDefinition> now = fresh->fields();
        // The bound controls hold the fields: the new file must have the same ones.
        bool same = now.size() == definitions.size();
        for (std::size_t f = 0; same && f < now.size(); ++f)
            same = now[f].name == definitions[f].name && now[f].type == definitions[f].type &&
                   now[f].size == definitions[f].size;
        if (!same)
            TableStorage::failOpen(context(),
                                   QStringLiteral("its fields are not those of the file it replaced"));
        // The named index is looked up in the new file, since its order could differ there.
        if (!q.m_indexName.isEmpty())
            freshIndex = fresh->indexFields(q.m_indexName, int(fields.size()));
    } catch (const EDatabaseError& e) {
        changeTold = change;
        QString reason = e.message();
        // The storage's own "Cannot open <context>: " start is cut off so that the context appears
        // once. For example, "Cannot open table 'w' of alias 'd': no such file" leaves "no such
        // file".
        const QString opening = QStringLiteral("Cannot open %1: ").arg(context());
        if (reason.startsWith(opening))
            reason = reason.mid(opening.size());
        throw EDatabaseError(
            QStringLiteral(
                "Cannot read %1: %2, and opening it again failed: %3. The records read before stay shown.")
                .arg(context(), change, reason));
    }
    // Jobs and the order belong to the old connection, so they are dropped before it is replaced.
    stopPass();
    loadJob.reset();
    orderCheck.reset();
    ordered.reset();
    storage = std::move(fresh);
    storage->setChangeHandler(
        [this](const std::vector<TableStorage::Change>& changed) { noteChanges(changed); });
    if (!q.m_indexName.isEmpty())
        indexFields = freshIndex;
    changeTold.clear();
    // The new file may hold a usable order even if the old one did not.
    orderGivenUp = false;
    fetchedRecord = -1;
    fetchedValues.clear();
    view.clear();
    // Records are held anew from the new file, then a search runs as after a filter change; the
    // true result tells callers to skip their own move.
    holdRecords();
    passPending = true;
    runPass();
    return true;
}

void Table::Private::closeAll()
{
    // Background jobs and noted changes go first, while the storage they were made from still
    // exists.
    reloadJob.reset();
    changedRecords.clear();
    stopPass();
    loadJob.reset();
    orderCheck.reset();
    ordered.reset();
    passPending = false;
    orderLeaving = false;
    orderGivenUp = false;
    changeTold.clear();
    // Controls are unbound only when the table was open. open's catch calls this before active is
    // set, so controls that never bound are not unbound.
    const bool wasActive = active;
    active = false;
    state = DataSetState::Inactive;
    if (wasActive) {
        for (const QPointer<DataSource>& source : sources) {
            if (!source)
                continue;
            for (DataLink* dataLink : source->links())
                dataLink->unbindFields();
        }
    }
    lookup.clear();
    fields.clear();
    definitions.clear();
    types.clear();
    records.clear();
    view.clear();
    indexFields.clear();
    link.setLinkField(-1);
    pending.clear();
    // A pass cut short inside the filter hook leaves no test record behind.
    testing = false;
    refreshWanted = false;
    fetchedRecord = -1;
    fetchedValues.clear();
    large.clear();
    held.clear();
    // The storage goes last, after every job and helper that could still use it.
    storage.reset();
}

// ---------------------------------------------------------------------------------------
// Field reads and the filter pass

QStringView Table::Private::currentValue(int field) const
{
    const auto f = std::size_t(field);
    // While the filter hook runs, fields read the record under test, not the cursor.
    if (testing)
        return recordValue(testRecord, field);
    // In edit or insert the pending values are read; an unset value reads as an empty view.
    if (state == DataSetState::Edit || state == DataSetState::Insert) {
        const auto& value = pending.value(f);
        return value ? QStringView(*value) : QStringView();
    }
    // With no current record, every field reads empty.
    if (view.cursor() < 0)
        return {};
    return recordValue(view.record(view.cursor()), field);
}

bool Table::Private::currentIsNull(int field) const
{
    const auto f = std::size_t(field);
    // The record under test is the default and is replaced by the cursor's record when no test
    // runs.
    std::uint32_t record = testRecord;
    if (!testing) {
        if (state == DataSetState::Edit || state == DataSetState::Insert)
            return !pending.value(f).has_value();
        if (view.cursor() < 0)
            return true;
        record = view.record(view.cursor());
    }
    // An ordered table holds no columns, so nullness comes from the whole record read from the
    // file.
    if (ordered)
        return !fetched(record, field).has_value();
    ensureRecord(record);
    // A column not held, such as large text, is answered from the one-record cache.
    if (!records.loaded(f))
        return !fetched(record, field).has_value();
    return records.column(f).isNull(record);
}

const std::optional<QString>& Table::Private::fetched(std::uint32_t record, int field) const
{
    ensureRecord(record);
    // Only one record's values are cached. Reading another field of the same record costs nothing,
    // while reading another record replaces the cache.
    if (fetchedRecord != std::int64_t(record)) {
        // The cache is marked empty before reading, so a failing read leaves no values from
        // another record behind.
        fetchedRecord = -1;
        // Read through the connection that opened the file: a file replaced meanwhile is taken
        // up at the next move or search (reopenIfChanged), never mixed with this one.
        auto values = storage->read(definitions, idOf(record));
        if (!values) {
            // A record the order counts is missing: the order does not hold.
            if (ordered)
                leaveOrderLater();
            throw EDatabaseError(
                QStringLiteral("Cannot read %1: a record is no longer in its file").arg(context()));
        }
        fetchedValues = std::move(*values);
        fetchedRecord = record;
    }
    // The reference stays valid only until a different record is fetched.
    return fetchedValues[std::size_t(field)];
}

void Table::Private::ensureColumn(int field) const
{
    const auto f = std::size_t(field);
    // An ordered table holds no columns, and large text is always read per record, so neither is
    // loaded here.
    if (ordered || records.loaded(f) || large[f])
        return;
    // A column is added only to complete records, so all records are held first.
    loadAll();
    storage->loadColumn(definitions, indexFields, field, records);
}

void Table::Private::ensureHeldColumns() const
{
    for (std::size_t f = 0; f < fields.size(); ++f)
        ensureColumn(int(f));
}

QStringView Table::Private::recordValue(std::uint32_t record, int field) const
{
    const auto f = std::size_t(field);
    // The ordered field's values come from the order itself, with no read of the file.
    if (ordered && field == ordered->field()) {
        const QString* value = ordered->value(record);
        // A null value means the record is gone from the file; leaving the order waits for the
        // event loop, because this is only a read.
        if (!value) {
            leaveOrderLater();
            throw EDatabaseError(
                QStringLiteral("Cannot read %1: a record is no longer in its file").arg(context()));
        }
        return *value;
    }
    // Any other field of an ordered table is read through the one-record cache.
    if (ordered) {
        const std::optional<QString>& value = fetched(record, field);
        return value ? QStringView(*value) : QStringView();
    }
    ensureRecord(record);
    // A held column answers directly. Otherwise, as for large text, the value is read with the
    // rest of its record.
    if (records.loaded(f))
        return records.column(f).value(record);
    const std::optional<QString>& value = fetched(record, field);
    return value ? QStringView(*value) : QStringView();
}

bool Table::Private::rebuildVisible(bool mayWait)
{
    // A pass still under way would fill the view from old settings, so it ends before the new one
    // starts.
    stopPass();
    bool linked = false;
    // linked tells whether a master applies, and key is its current value; a master with no key
    // leaves the detail with no records.
    const std::optional<QString> key = link.key(&linked);
    // The hook filters only while filtering is on; with it off the hook is kept but never called.
    const bool useHook = filtered && static_cast<bool>(hook);
    // Every way out, an exception included, ends the test state, so field reads return to the
    // cursor's record.
    struct PassGuard
    {
        Private& d;
        ~PassGuard() { d.testing = false; }
    } guard{*this};
    if (linked && !key) {
        view.rebuildEmpty();
        return true;
    }
    FilterRecordHook::PrefixTest test;
    bool hasTest = false;
    // A hook may offer a plain prefix test, which is then run without calling it per record. A
    // field index out of range is ignored.
    if (useHook && hook.prefixTest) {
        const std::optional<FilterRecordHook::PrefixTest> asked = hook.prefixTest(q);
        if (asked && asked->fieldIndex >= 0 && std::size_t(asked->fieldIndex) < fields.size()) {
            test = *asked;
            hasTest = true;
        }
    }
    if (ordered) {
        // Without a hook, an ordered table shows all its records by number, reading nothing.
        if (!useHook) {
            view.showNumbers(0, ordered->size());
            return true;
        }
        // Only a prefix test can run on an ordered table; prefixSearch gives no result when the
        // order turns out not to hold.
        if (hasTest) {
            if (const std::optional<bool> done =
                    prefixSearch(test.fieldIndex, test.prefix, nullptr, nullptr, mayWait))
                return *done;
        }
        // Any other hook reads every field of every record: they are held for it.
        leaveOrder();
    }
    // A master link or a hook needs every record, so a partial start is completed: in the
    // background when waiting is allowed and a second connection opens, else here.
    if ((linked || useHook) && records.partial()) {
        if (mayWait && mayWaitFor(records.order().size())) {
            std::vector<bool> wanted = held;
            int fold = -1;
            // The test field is loaded and upper-cased along with the others, so the search that
            // waits needs no work of its own. Large text stays out.
            if (hasTest && !large[std::size_t(test.fieldIndex)]) {
                wanted[std::size_t(test.fieldIndex)] = true;
                fold = test.fieldIndex;
            }
            // False tells the caller that the pass goes on when the load ends.
            if (startLoad(wanted, fold))
                return false;
        }
        loadAll();
    }
    const Column* linkColumn = linked ? &records.column(std::size_t(link.linkField())) : nullptr;
    // Nothing to test on a read-only table shows every record in table order, without a rebuild.
    if (!useHook && !linkColumn && openReadOnly) {
        view.showRange(records.order(), 0, records.order().size());
        return true;
    }
    // prefixSearch gives no result for a writable table or an empty prefix; the column is then
    // tested record by record here.
    if (hasTest) {
        if (const std::optional<bool> done =
                prefixSearch(test.fieldIndex, test.prefix, linkColumn, key ? &*key : nullptr, mayWait))
            return *done;
        // The hook's own test run over the column: no call, no field setup per record.
        const Column& column = records.column(std::size_t(test.fieldIndex));
        const UpperPrefix& prefix = test.prefix;
        view.rebuild(records.order(), [&](std::uint32_t record) {
            return prefix.begins(column.value(record)) &&
                   (!linkColumn || MasterLink::matches(*linkColumn, record, *key));
        });
        return true;
    }
    // Fields the hook may read but that are not held yet are loaded first in the background. Large
    // text is still read per record.
    if (useHook && mayWait && mayWaitFor(records.order().size())) {
        // The hook reads any field: those not held yet are read first, off this thread.
        std::vector<bool> wanted(fields.size(), false);
        bool missing = false;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            wanted[f] = records.loaded(f) || !large[f];
            missing = missing || (!records.loaded(f) && !large[f]);
        }
        if (missing && startLoad(wanted, -1))
            return false;
    }
    // A plain master link on a numeric first index field finds its run by halving instead of
    // testing each record.
    if (linkColumn && !useHook && linkedRange(*linkColumn, *key))
        return true;
    if (useHook)
        ensureHeldColumns();
    // Fields held at this point are copied into each Field before the hook runs, so its reads need
    // no lookup; m_passHeld marks which ones.
    const std::size_t passFields = fields.size();
    for (std::size_t f = 0; f < passFields; ++f)
        fields[f]->m_passHeld = records.loaded(f);
    const auto accept = [this, useHook, linkColumn, key, passFields](std::uint32_t record) {
        if (linkColumn && !MasterLink::matches(*linkColumn, record, *key))
            return false;
        if (!useHook)
            return true;
        // testRecord and testing send the Field reads made inside the hook to this record.
        testRecord = record;
        for (std::size_t f = 0; f < passFields; ++f) {
            if (fields[f]->m_passHeld)
                fields[f]->m_passValue = records.column(f).value(record);
        }
        testing = true;
        // The hook accepts by default and rejects by clearing the flag.
        bool accepted = true;
        hook.callback(q, accepted);
        testing = false;
        return accepted;
    };
    if (useHook && mayWait && mayWaitFor(records.order().size())) {
        // The hook is our caller's code and runs here, in slices between events.
        auto passing = std::make_shared<std::vector<std::uint32_t>>();
        // slicesInline tells the done callback whether start() is still running. A loop that
        // finishes at once leaves finishPass to this function's caller, through the true returned.
        slicesInline = true;
        slices = std::make_unique<SlicedLoop>(
            records.order().size(), foregroundLimit,
            [this, passing, accept](std::size_t i) {
                const std::uint32_t record = records.order()[i];
                if (accept(record))
                    passing->push_back(record);
            },
            [this, passing] {
                // The passing records replace the view only when the loop completes, so a pass cut
                // short shows nothing half-done.
                view.showRecords(std::move(*passing));
                if (!slicesInline)
                    finishPass();
            },
            [this](const QString& message) { failPass(message); });
        const bool done = slices->start();
        slicesInline = false;
        return done;
    }
    view.rebuild(records.order(), accept);
    return true;
}

bool Table::Private::linkedRange(const Column& linkColumn, const QString& key)
{
    // The table order starts with the link field: a detail's records are one run of it, found
    // by halving instead of testing every record. Only for numbers, which the order and the
    // link both compare by value (text keys also match numerically, out of text order).
    const int linkField = link.linkField();
    // The halving works only when the table order starts with the link field itself.
    if (indexFields.empty() || indexFields.front() != linkField)
        return false;
    const FieldType type = types[std::size_t(linkField)];
    if (type != FieldType::Number && type != FieldType::Integer && type != FieldType::AutoIncrement)
        return false;
    bool ok = false;
    // A key that is no number cannot be halved for; the records are then tested one by one.
    const double wanted = NumberText::toDouble(key, &ok);
    if (!ok)
        return false;
    const std::vector<std::uint32_t>& order = records.order();
    // Nulls come first, then values rising, as RecordStore orders them.
    const auto before = [&](std::uint32_t record, double value) {
        // For example, with link values in order null, 3, 5, 5, 7 and key "5", begin stops at the
        // third record and end at the fifth, so two records are shown.
        return linkColumn.isNull(record) || NumberText::toDouble(linkColumn.value(record)) < value;
    };
    const auto begin = std::partition_point(order.begin(), order.end(),
                                            [&](std::uint32_t record) { return before(record, wanted); });
    const auto end = std::partition_point(begin, order.end(), [&](std::uint32_t record) {
        return NumberText::toDouble(linkColumn.value(record)) <= wanted;
    });
    view.showRange(order, std::size_t(begin - order.begin()), std::size_t(end - order.begin()));
    return true;
}

std::optional<bool> Table::Private::prefixSearch(int field, const UpperPrefix& prefix,
                                                 const Column* linkColumn, const QString* key, bool mayWait)
{
    // No result leaves the caller to test the column itself. The first-character test further down
    // relies on the prefix not being empty.
    if (!openReadOnly || prefix.isEmpty())
        return std::nullopt;
    // The result is true when the view is done here and false when a background job will finish
    // the pass.
    const auto f = std::size_t(field);
    const auto linkOk = [&](std::uint32_t record) {
        return !linkColumn || MasterLink::matches(*linkColumn, record, *key);
    };
    if (ordered) {
        // The ordered field is searched in the file by halving; when that fails, the order is
        // dropped and the caller goes on with loaded records.
        if (field == ordered->field()) {
            // A binary search over the file; what it reads also checks the order.
            if (const std::optional<OrderedRecords::Range> range = ordered->prefixRange(prefix)) {
                view.showNumbers(range->begin, range->end);
                return true;
            }
            leaveOrder();
            return std::nullopt;
        }
        // Another field: one pass over the file, reading no more than the prefix needs.
        if (mayWait && mayWaitFor(ordered->size()) && startScan(field, prefix))
            return false;
        std::vector<std::uint32_t> passing;
        // Record ids of an ordered table are numbered from 1, record numbers from 0, so id 5 is
        // record 4.
        storage->scanIds(definitions, {}, field, prefix.text().size(), [&](RecordId id, QStringView value) {
            if (prefix.begins(value))
                passing.push_back(std::uint32_t(id - 1));
            return true;
        });
        view.showRecords(std::move(passing));
        return true;
    }
    // A field that is not held but could be is loaded in the background, together with everything
    // held now, and upper-cased there.
    if (!records.loaded(f) && !large[f] && mayWait && mayWaitFor(records.order().size())) {
        std::vector<bool> wanted(fields.size(), false);
        for (std::size_t g = 0; g < fields.size(); ++g)
            wanted[g] = records.loaded(g) || held[g];
        wanted[f] = true;
        if (startLoad(wanted, field))
            return false;
    }
    ensureColumn(field);
    // Only large text is still not held at this point, so it is scanned in the file.
    if (!records.loaded(f)) {
        // Large text stays in the file: one pass over it, reading no more than the prefix needs.
        if (!linkColumn && mayWait && mayWaitFor(records.size()) && startScan(field, prefix))
            return false;
        std::vector<std::uint32_t> passing;
        storage->scan(definitions, indexFields, field, records, prefix.text().size(),
                      [&](std::uint32_t record, QStringView value) {
                          if (prefix.begins(value) && linkOk(record))
                              passing.push_back(record);
                      });
        view.showRecords(std::move(passing));
        return true;
    }
    bool sorted = false;
    // sorted tells whether the folded values rise along the table order, which the halving below
    // needs.
    const Column& folded = records.folded(f, &sorted);
    const QStringView text = prefix.text();
    const std::vector<std::uint32_t>& order = records.order();
    // For example, with folded values "AB", "BA", "BAR", "BE", "C" and text "BA", first stops at
    // "BA" and last at "BE", which shows two records.
    if (sorted && !linkColumn) {
        // Records starting with the text lie together in folded order, right from the first
        // value not below it.
        const auto first = std::partition_point(order.begin(), order.end(), [&](std::uint32_t record) {
            return folded.value(record).compare(text) < 0;
        });
        const auto last = std::partition_point(
            first, order.end(), [&](std::uint32_t record) { return folded.value(record).startsWith(text); });
        view.showRange(order, std::size_t(first - order.begin()), std::size_t(last - order.begin()));
        return true;
    }
    // Most values differ from the text in their first character: that one is tested first.
    const char16_t first = text.front().unicode();
    const qsizetype length = text.size();
    view.rebuild(order, [&](std::uint32_t record) {
        const QStringView value = folded.value(record);
        return value.size() >= length && value.front().unicode() == first && value.startsWith(text) &&
               linkOk(record);
    });
    return true;
}

void Table::Private::setFilterHook(FilterRecordHook value)
{
    hook = std::move(value);
    // A hook set while filtering is off, or while closed, only waits to be used.
    if (active && filtered) {
        // A pending record is settled before the filter changes the records shown.
        settle();
        // A replaced file is taken up first; reopening runs the pass itself.
        if (reopenIfChanged())
            return;
        // False leaves the pass to end later, and finishPass then sends the same signals.
        if (!refilter())
            return;
        view.toFirst();
        Q_EMIT q.recordsChanged();
        Q_EMIT q.currentChanged();
        followDetails();
    }
}

void Table::Private::setFiltered(bool on)
{
    // A closed table only keeps the value, for its next open.
    if (!active) {
        filtered = on;
        return;
    }
    // The same value changes no filtering, but the cursor still goes back to the first
    // record, and that re-tests every record when filtering is on.
    const bool changed = filtered != on;
    settle();
    filtered = on;
    if (reopenIfChanged())
        return;
    // Filtering turned off with no change still keeps the records shown; only the cursor goes back
    // to the first.
    if (changed || on) {
        if (!refilter())
            return;
        Q_EMIT q.recordsChanged();
    }
    view.toFirst();
    Q_EMIT q.currentChanged();
    followDetails();
}

// ---------------------------------------------------------------------------------------
// Cursor and grids

void Table::Private::moveToRow(int target)
{
    requireActive();
    // After a reopen the search has already put the cursor on the first record, so the move is not
    // made.
    if (reopenIfChanged())
        return;
    const int count = rowCount();
    if (count == 0)
        return;
    // Any target is clamped: 10 with 4 rows goes to row 3, and -2 goes to row 0.
    target = std::clamp(target, 0, count - 1);
    if (target == row())
        return;
    // The record is taken before settling, because storing a pending record rebuilds the view and
    // can change which row holds it.
    const std::int64_t record = recordAtRow(target);
    settle();
    // The target row is the fallback when the record no longer passes after settling.
    view.setCursor(target);
    if (record >= 0) {
        const int index = view.indexOf(std::uint32_t(record));
        if (index >= 0)
            view.setCursor(index);
    }
    Q_EMIT q.currentChanged();
    followDetails();
}

QStringView Table::Private::valueAt(int atRow, int fieldIndex) const
{
    // Any out-of-range request, or a closed table, paints as an empty cell.
    if (!active || atRow < 0 || atRow >= rowCount() || fieldIndex < 0 || fieldIndex >= int(fields.size()))
        return {};
    const auto f = std::size_t(fieldIndex);
    const std::int64_t record = recordAtRow(atRow);
    // A row with no record, or the row being edited, shows the pending values.
    if (record < 0 || (state == DataSetState::Edit && atRow == view.cursor())) {
        const auto& value = pending.value(f);
        return value ? QStringView(*value) : QStringView();
    }
    // Grids ask while painting: a record the file does not give shows as empty cells, and the
    // next read through a field reports it.
    try {
        // Ordered tables read through the order and the one-record cache.
        if (ordered)
            return recordValue(std::uint32_t(record), fieldIndex);
        ensureRecord(std::uint32_t(record));
        // Painting a field not yet held loads it for all records at once rather than one record
        // per cell.
        ensureColumn(fieldIndex);
        if (records.loaded(f))
            return records.column(f).value(std::uint32_t(record));
        return recordValue(std::uint32_t(record), fieldIndex);
    } catch (const EDatabaseError&) {
        return {};
    }
}

// ---------------------------------------------------------------------------------------
// Filter passes that end later

bool Table::Private::refilter()
{
    // The flag stays set when the pass goes on in the background, so that it finishes later.
    passPending = true;
    bool done = false;
    try {
        done = rebuildVisible(true);
    } catch (...) {
        // A failing pass leaves nothing pending, so no later runPass repeats it.
        passPending = false;
        throw;
    }
    if (done)
        passPending = false;
    return done;
}

void Table::Private::runPass()
{
    // A pass already finished, failed or closed does not run again.
    if (!active || !passPending)
        return;
    // True means the view is done here; otherwise the background work calls again when it ends.
    if (rebuildVisible(true))
        finishPass();
}

void Table::Private::runPassLater()
{
    // Queued, so the pass runs from the event loop after the caller returns; its errors are
    // reported, not thrown.
    QMetaObject::invokeMethod(
        &q,
        [this] {
            try {
                runPass();
            } catch (const Exception& e) {
                failPass(e.message());
            }
        },
        Qt::QueuedConnection);
}

void Table::Private::finishPass()
{
    passPending = false;
    // A finished pass puts the cursor on the first passing record and moves the details with it.
    view.toFirst();
    Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    followDetails();
}

void Table::Private::failPass(const QString& message)
{
    // A failed pass keeps the records shown before it and only reports.
    passPending = false;
    report(message);
}

void Table::Private::stopPass()
{
    // The load job is not stopped here: it fills the records, and later reads may still wait for
    // it.
    slices.reset();
    scanJob.reset();
}

void Table::Private::report(const QString& message) const
{
    // Without a reporter, the message goes to the Qt log.
    if (errorReporter)
        errorReporter(message);
    else
        qCritical("%s", qPrintable(message));
}

std::unique_ptr<BackgroundJob>
Table::Private::loadElsewhere(std::shared_ptr<TableStorage> loader, const std::vector<bool>& wanted, int fold,
                              std::function<void(RecordStore& store, const QString& error)> done)
{
    struct Loaded
    {
        RecordStore store;
        QString error;
    };
    // Work and completion share one result, so the records read off this thread reach the
    // completion callback.
    auto loaded = std::make_shared<Loaded>();
    return std::make_unique<BackgroundJob>(
        &q,
        [loaded, loader, definitions = definitions, indexFields = indexFields, wanted,
         fold](BackgroundJob::Control& control) {
            // Stopping the job can interrupt the storage while a load is in progress.
            control.setInterrupt([loader] { loader->interrupt(); });
            try {
                loader->load(definitions, indexFields, loaded->store, wanted);
                // Upper-cased here too, for the search that waits for these records.
                if (fold >= 0 && !control.stopped()) {
                    bool sorted = false;
                    loaded->store.folded(std::size_t(fold), &sorted);
                }
            } catch (const Exception& e) {
                // A failure is kept as text for the completion callback.
                loaded->error = e.message();
            }
            // The interrupt hook is cleared before the job ends its work.
            control.setInterrupt({});
        },
        [loaded, done = std::move(done)] { done(loaded->store, loaded->error); });
}

bool Table::Private::startLoad(const std::vector<bool>& wanted, int fold)
{
    // A load already running counts as started; the pass waits for that one.
    if (loadJob)
        return true;
    // A storage with no second connection returns null; the caller then loads on this thread.
    std::unique_ptr<TableStorage> another = storage->openAnother();
    if (!another)
        return false;
    loadJob =
        loadElsewhere(std::move(another), wanted, fold, [this](RecordStore& store, const QString& error) {
            // The job is moved out first, so loadJob is empty while the callback runs and is
            // destroyed when the callback returns.
            const std::unique_ptr<BackgroundJob> finished = std::move(loadJob);
            try {
                if (!error.isEmpty())
                    throw EDatabaseError(error);
                installLoaded(store);
            } catch (const Exception& e) {
                // A failure during a pass ends that pass; otherwise it is only reported.
                if (passPending)
                    failPass(e.message());
                else
                    report(e.message());
                return;
            }
            // Also when the load was finished early from a read: the pass goes on from the event loop.
            if (passPending)
                runPassLater();
        });
    return true;
}

bool Table::Private::startScan(int field, const UpperPrefix& prefix)
{
    std::unique_ptr<TableStorage> another = storage->openAnother();
    if (!another)
        return false;
    struct Scanned
    {
        std::vector<RecordId> ids;
        QString error;
    };
    auto scanned = std::make_shared<Scanned>();
    // An ordered table scans in file order; otherwise the scan follows the table order, which
    // showScanned relies on.
    const std::vector<int> scanOrder = ordered ? std::vector<int>() : indexFields;
    scanJob = std::make_unique<BackgroundJob>(
        &q,
        [scanned, shared = std::shared_ptr<TableStorage>(std::move(another)), definitions = definitions,
         scanOrder, field, prefix](BackgroundJob::Control& control) {
            control.setInterrupt([shared] { shared->interrupt(); });
            try {
                shared->scanIds(definitions, scanOrder, field, prefix.text().size(),
                                [&](RecordId id, QStringView value) {
                                    // A stopped job ends its scan at the next record.
                                    if (control.stopped())
                                        return false;
                                    // Only ids are kept; values are read no further than the
                                    // prefix length.
                                    if (prefix.begins(value))
                                        scanned->ids.push_back(id);
                                    return true;
                                });
            } catch (const Exception& e) {
                scanned->error = e.message();
            }
            control.setInterrupt({});
        },
        [this, scanned] {
            try {
                // Showing can still fail when the ids no longer match the records held.
                showScanned(scanned->ids, scanned->error);
            } catch (const Exception& e) {
                failPass(e.message());
            }
        });
    return true;
}

void Table::Private::showScanned(const std::vector<RecordId>& ids, const QString& error)
{
    // A scan error ends the pass, with the records shown before it.
    if (!error.isEmpty()) {
        failPass(error);
        return;
    }
    std::vector<std::uint32_t> passing;
    passing.reserve(ids.size());
    if (ordered) {
        // Ordered ids map straight to record numbers: id 1 is record 0.
        for (const RecordId id : ids)
            passing.push_back(std::uint32_t(id - 1));
    } else {
        // Both in table order: one walk along the records finds each.
        const std::vector<std::uint32_t>& order = records.order();
        std::size_t at = 0;
        for (const RecordId id : ids) {
            // For example, ids 4 and 9 over records with rowids 2, 4, 7, 9 stop the walk at the
            // second and fourth records. An id that is not met means the records changed.
            while (at < order.size() && records.rowid(order[at]) != id)
                ++at;
            if (at == order.size()) {
                failPass(QStringLiteral("Cannot read %1: its records changed while the table was open")
                             .arg(context()));
                return;
            }
            passing.push_back(order[at++]);
        }
    }
    view.showRecords(std::move(passing));
    finishPass();
}

// ---------------------------------------------------------------------------------------
// Refreshing

void Table::Private::refresh()
{
    if (!active)
        return;
    // refreshWanted asks for a full reload, not just the changes noted.
    refreshWanted = true;
    scheduleRefresh();
}

void Table::Private::noteChanges(const std::vector<TableStorage::Change>& changed)
{
    if (!active)
        return;
    // An empty list of changes says nothing about which records changed, so everything is
    // reloaded.
    if (changed.empty()) {
        refresh();
        return;
    }
    // Changes pile up until the queued refresh applies them together.
    changedRecords.insert(changedRecords.end(), changed.begin(), changed.end());
    scheduleRefresh();
}

void Table::Private::scheduleRefresh()
{
    // Only one refresh is queued at a time; later notes join it.
    if (refreshQueued)
        return;
    refreshQueued = true;
    QMetaObject::invokeMethod(
        &q,
        [this] {
            // Cleared first, so a change noted while the refresh runs queues another.
            refreshQueued = false;
            // From the event loop: what fails is told, never thrown into it.
            try {
                refreshWhenSettled();
            } catch (const Exception& e) {
                report(e.message());
            }
        },
        Qt::QueuedConnection);
}

bool Table::Private::anyPending() const
{
    // A record being edited or inserted here, or in any detail down the chain, holds refreshes
    // back; resumeRefreshes picks them up once it settles.
    if (state == DataSetState::Edit || state == DataSetState::Insert)
        return true;
    const std::vector<Table*> linked = details();
    return std::any_of(linked.begin(), linked.end(), [](Table* detail) { return detail->d->anyPending(); });
}

void Table::Private::refreshWhenSettled()
{
    // A reload under way takes in what was noted meanwhile when it ends.
    if (!active || reloadJob || anyPending())
        return;
    // An ordered table holds no records to update, so it only rebuilds the view and keeps the
    // cursor row.
    if (ordered) {
        if (!refreshWanted && changedRecords.empty())
            return;
        refreshWanted = false;
        changedRecords.clear();
        // Nothing is held: the rows shown are read again as they are painted.
        fetchedRecord = -1;
        const int currentRow = view.cursor();
        rebuildVisible();
        // The same row is kept, clamped to the new count: row 7 of a view now 5 long goes to row
        // 4.
        view.setCursor(view.empty() ? -1 : std::clamp(currentRow, 0, int(view.size()) - 1));
        Q_EMIT q.recordsChanged();
        Q_EMIT q.currentChanged();
        return;
    }
    // A full reload replaces applying changes one by one when one is asked for, when the records
    // are partial, or when more than kMostChangesRead records changed.
    if (refreshWanted || records.partial() || changedRecords.size() > kMostChangesRead) {
        refreshWanted = false;
        // The records loaded hold every change noted so far.
        changedRecords.clear();
        // Without a loader the reload runs here and blocks until done.
        if (!startReload())
            reloadNow();
        return;
    }
    if (!changedRecords.empty())
        applyChanges();
}

Table::Private::Standing Table::Private::standing() const
{
    Standing before;
    // The cursor row, the rowid there and its values, to find the same record again after a
    // refresh.
    before.row = view.cursor();
    before.had = before.row >= 0;
    if (before.had) {
        before.id = records.rowid(view.record(before.row));
        before.values = originalValues(view.record(before.row));
    }
    return before;
}

void Table::Private::showRefreshed(const Standing& before)
{
    // The one-record cache may hold values from before the refresh.
    fetchedRecord = -1;
    fetchedValues.clear();
    rebuildVisible();
    int index = -1;
    if (before.had) {
        // The cursor goes back to the same rowid, wherever it now lies.
        for (std::size_t i = 0; i < view.size() && index < 0; ++i) {
            if (records.rowid(view.record(int(i))) == before.id)
                index = int(i);
        }
    }
    if (index >= 0)
        view.setCursor(index);
    else
        view.setCursor(view.empty() ? -1 : std::clamp(before.row, 0, int(view.size()) - 1));
    Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    // Details follow only when the master's current record is another or holds other values.
    const bool sameCurrent = index >= 0 && originalValues(view.record(index)) == before.values;
    if (!sameCurrent)
        followDetails();
}

void Table::Private::reloadNow()
{
    const Standing before = standing();
    RecordStore fresh;
    // A reload holds the same fields as the records it replaces.
    storage->load(definitions, indexFields, fresh, held);
    // The view is cleared before the records change, since it is numbered by them.
    view.clear();
    records = std::move(fresh);
    showRefreshed(before);
}

bool Table::Private::startReload()
{
    // No loader means no reload off this thread; refreshWhenSettled then reloads here.
    const std::shared_ptr<TableStorage> loader = storage->openLoader();
    if (!loader)
        return false;
    reloadJob = loadElsewhere(loader, held, -1, [this, loader](RecordStore& store, const QString& error) {
        // Moved out first, so reloadJob is empty while the callback runs and a later refresh can
        // start another.
        const std::unique_ptr<BackgroundJob> finished = std::move(reloadJob);
        if (!error.isEmpty()) {
            report(error);
            return;
        }
        // Nothing is installed while a record is pending; refreshWanted makes resumeRefreshes
        // reload again once it settles.
        if (anyPending()) {
            // A record was started meanwhile: it may be one these records predate.
            refreshWanted = true;
            return;
        }
        try {
            const Standing before = standing();
            // The storage takes over what the loader noted, before the loaded records replace
            // those held.
            storage->adoptLoad(*loader);
            view.clear();
            records = std::move(store);
            showRefreshed(before);
        } catch (const Exception& e) {
            report(e.message());
            return;
        }
        // Changes noted during the load, own writes included, are applied after it.
        if (refreshWanted || !changedRecords.empty())
            scheduleRefresh();
    });
    return true;
}

void Table::Private::noteOwnWrite(RecordId id, TableStorage::Change::Kind kind)
{
    // Only while a reload runs: the records it installs may predate this write, so the write is
    // applied again afterwards.
    if (reloadJob)
        changedRecords.push_back({id, kind});
}

void Table::Private::applyChanges()
{
    std::vector<TableStorage::Change> noted;
    // The list is taken out first, so changes noted while applying start a new one.
    noted.swap(changedRecords);
    // What was said last of each record counts, once.
    std::vector<TableStorage::Change> changes;
    // Walking backwards keeps the last change of each id; reversing then restores their order. For
    // example, update 5, insert 7, delete 5 becomes insert 7, delete 5.
    for (auto it = noted.rbegin(); it != noted.rend(); ++it) {
        const RecordId id = it->id;
        if (std::none_of(changes.begin(), changes.end(), [id](const auto& c) { return c.id == id; }))
            changes.push_back(*it);
    }
    std::reverse(changes.begin(), changes.end());

    const Standing before = standing();
    QString failure;
    try {
        for (const TableStorage::Change& change : changes) {
            std::optional<RecordValues> values;
            // A deleted record has no values to read; an update or insert whose record is gone
            // reads as none and is only removed.
            if (change.kind != TableStorage::Change::Kind::Deleted)
                values = storage->read(definitions, change.id);
            const std::vector<std::uint32_t>& order = records.order();
            const auto at = std::find_if(order.begin(), order.end(),
                                         [&](std::uint32_t r) { return records.rowid(r) == change.id; });
            const bool isHeld = at != order.end();
            std::uint32_t record = isHeld ? *at : 0;
            // The held record leaves the order first and comes back at its new place with its new
            // values.
            if (isHeld)
                records.removeFromOrder(record);
            if (!values)
                continue;
            // A record not held yet is appended under its id.
            if (!isHeld)
                record = records.appendEmpty(change.id);
            records.setValues(record, *values);
            records.placeInOrder(record, indexFields, types);
        }
    } catch (const Exception& e) {
        // The records not read yet come with a reload, once the storage answers again.
        failure = e.message();
        // Changes applied so far are shown; a full reload comes later, and the failure is thrown
        // once the view is consistent.
        refreshWanted = true;
    }
    showRefreshed(before);
    if (!failure.isEmpty())
        throw EDatabaseError(failure);
}

void Table::Private::resumeRefreshes()
{
    // Refreshes held back while a record was pending are queued now.
    if (refreshWanted || !changedRecords.empty())
        scheduleRefresh();
    const DataSource* master = link.source();
    // A master waits on its details' pending records, so it is told as well, up the whole chain.
    if (master && master->dataSet())
        master->dataSet()->d->resumeRefreshes();
}

// ---------------------------------------------------------------------------------------
// Master/detail

std::vector<Table*> Table::Private::details() const
{
    std::vector<Table*> result;
    // A detail belongs to this table through any of its sources; each destroyed source is skipped.
    for (const QPointer<DataSource>& source : sources) {
        if (source) {
            const auto more = source->details();
            result.insert(result.end(), more.begin(), more.end());
        }
    }
    return result;
}

void Table::Private::settleDetails()
{
    for (Table* detail : details())
        detail->d->settle();
}

void Table::Private::followDetails()
{
    // Each detail rebuilds for the current record here, and passes the move on to its own details.
    for (Table* detail : details())
        detail->d->followMaster();
}

void Table::Private::followMaster()
{
    // A closed detail has nothing to follow; it rebuilds when it opens.
    if (!active)
        return;
    // Normally settled before the master moved; a record started while the master was closed settles here.
    settle();
    // A detail rebuilds its records for the master's current key and starts on its first record.
    rebuildVisible();
    view.toFirst();
    Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    followDetails();
}

// ---------------------------------------------------------------------------------------
// Record states and writing

void Table::Private::requireActive() const
{
    if (!active)
        throw EDatabaseError(
            QStringLiteral("Cannot perform this operation on a closed dataset (%1)").arg(context()));
}

void Table::Private::requireWritable() const
{
    requireActive();
    if (openReadOnly)
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

void Table::Private::startPending(DataSetState mode, int startRow)
{
    // The master's key goes in first, as the link field stores it; a key the field cannot take
    // refuses the record before anything changes.
    std::optional<QString> key;
    if (mode == DataSetState::Insert) {
        bool linked = false;
        key = link.key(&linked);
        // The master's key goes through the link field's own conversion first.
        if (linked && key)
            key = fields[std::size_t(link.linkField())]->valueFor(*key);
        else
            key.reset();
    }
    // An edit starts from every non-null value of the current record; the preset values do not
    // count as written.
    if (mode == DataSetState::Edit) {
        pending.start(fields.size(), -1);
        const std::uint32_t record = view.record(view.cursor());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!records.column(f).isNull(record))
                pending.preset(f, records.column(f).value(record).toString());
        }
    } else {
        // An insert starts empty, shown at startRow.
        pending.start(fields.size(), startRow);
        // It does not count as written; an inserted record stores every field it holds.
        if (key)
            pending.preset(std::size_t(link.linkField()), *key);
    }
    state = mode;
    Q_EMIT q.stateChanged();
    // An inserted row adds a row to the view, and its details follow the new empty record.
    if (mode == DataSetState::Insert)
        Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    if (mode == DataSetState::Insert)
        followDetails();
}

void Table::Private::updateLinks()
{
    // Links are collected first, then each writes its control's value into the pending record.
    std::vector<DataLink*> links;
    for (const QPointer<DataSource>& source : sources) {
        if (source)
            links.insert(links.end(), source->links().begin(), source->links().end());
    }
    for (DataLink* dataLink : links)
        dataLink->updateRecord();
}

void Table::Private::settle()
{
    // Details settle before their master, so a master that moves after this finds no detail record
    // pending.
    settleDetails();
    settleOwn();
}

void Table::Private::settleOwn()
{
    if (state != DataSetState::Edit && state != DataSetState::Insert)
        return;
    // Controls hand over their edits before the pending record is judged written or not.
    updateLinks();
    // A record nothing was written to is dropped, so an untouched insert leaves no empty record
    // behind.
    if (pending.written())
        store();
    else
        drop();
}

void Table::Private::drop()
{
    const bool inserting = state == DataSetState::Insert;
    state = DataSetState::Browse;
    pending.clear();
    Q_EMIT q.stateChanged();
    // Dropping an insert removes its row, so the records and the details change too.
    if (inserting)
        Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    if (inserting)
        followDetails();
    // Refreshes held back while the record was pending are taken up now.
    resumeRefreshes();
}

void Table::Private::store()
{
    const bool inserting = state == DataSetState::Insert;
    std::vector<std::size_t> written;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        // Auto-increment values are never written; the storage assigns them.
        if (types[f] == FieldType::AutoIncrement)
            continue;
        // An insert writes every field that holds a value, the master's key included; an edit
        // writes only changed fields.
        if (inserting ? pending.value(f).has_value() : pending.changed(f))
            written.push_back(f);
    }
    const std::uint32_t editedRecord = inserting ? 0 : view.record(view.cursor());
    RecordId id = 0;
    RecordValues stored;
    try {
        if (inserting) {
            TableStorage::Inserted inserted = storage->insert(definitions, pending.values(), written);
            id = inserted.id;
            stored = std::move(inserted.values);
        } else {
            stored = storage->update(definitions, records.rowid(editedRecord), originalValues(editedRecord),
                                     pending.values(), written);
        }
    } catch (const EDatabaseError& e) {
        // A failed store leaves the state and the pending values as they were; the message says so
        // unless the table is being destroyed.
        throwPending(e, !destroying);
    }

    // Own writes are noted only while a reload runs, which could otherwise lose them.
    noteOwnWrite(inserting ? id : records.rowid(editedRecord),
                 inserting ? TableStorage::Change::Kind::Inserted : TableStorage::Change::Kind::Updated);
    const int shownRow = inserting ? pending.insertRow() : view.cursor();
    std::uint32_t record = editedRecord;
    if (inserting)
        record = records.appendEmpty(id);
    else
        records.removeFromOrder(record);
    // The values the storage gives back are held, so assigned numbers and stored forms show.
    records.setValues(record, stored);
    // The record takes its place in table order after its values change.
    records.placeInOrder(record, indexFields, types);
    state = DataSetState::Browse;
    pending.clear();
    showRecord(record, shownRow);
}

RecordValues Table::Private::originalValues(std::uint32_t record) const
{
    // A null value stays an empty optional, so storage can tell null from empty text.
    RecordValues values(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (!records.column(f).isNull(record))
            values[f] = records.column(f).value(record).toString();
    }
    return values;
}

void Table::Private::reportLoss(const QString& message) const
{
    // Each value set, so that the user can tell which record it was and type it again.
    constexpr int shown = 60;
    QStringList values;
    for (std::size_t f = 0; f < fields.size() && f < pending.values().size(); ++f) {
        const std::optional<QString>& value = pending.value(f);
        if (!value)
            continue;
        const QString text = value->size() > shown ? value->left(shown) + QChar(0x2026) : *value;
        values << QStringLiteral("%1 '%2'").arg(fields[f]->fieldName(), text);
    }
    const QString report = QStringLiteral("A record was not stored and is lost: %1. %2")
                               .arg(values.join(QStringLiteral(", ")), message);
    if (errorReporter)
        errorReporter(report);
    else
        qCritical("%s", qPrintable(report));
}

void Table::Private::throwPending(const EDatabaseError& error, bool recordPending)
{
    // When no record stays pending, the storage's error goes on unchanged.
    if (!recordPending)
        throw error;
    throw EDatabaseError(error.message() + QStringLiteral("; the record is still pending"));
}

void Table::Private::showRecord(std::uint32_t record, int fallbackRow)
{
    // The stored record may now fail the filter or link; the fallback row keeps the cursor near
    // where it was.
    rebuildVisible();
    const int index = view.indexOf(record);
    if (index >= 0)
        view.setCursor(index);
    else
        view.setCursor(view.empty() ? -1 : std::clamp(fallbackRow, 0, int(view.size()) - 1));
    Q_EMIT q.stateChanged();
    Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    followDetails();
    // Refreshes held back during the edit or insert are taken up last, after the view shows the
    // stored record.
    resumeRefreshes();
}

void Table::Private::writeField(int field, std::optional<QString> value)
{
    // Writes are refused outside edit and insert, and on a closed table.
    if (!active || (state != DataSetState::Edit && state != DataSetState::Insert))
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    pending.write(std::size_t(field), std::move(value));
    // The pending value shows at once in any control reading the current record.
    Q_EMIT q.currentChanged();
}

void Table::Private::deleteCurrent()
{
    const std::uint32_t record = view.record(view.cursor());
    try {
        // The storage gets the record's original values along with its rowid.
        storage->remove(definitions, records.rowid(record), originalValues(record));
    } catch (const EDatabaseError& e) {
        // A failed delete keeps a pending record pending, and the message says so.
        throwPending(e, state == DataSetState::Edit || state == DataSetState::Insert);
    }
    noteOwnWrite(records.rowid(record), TableStorage::Change::Kind::Deleted);
    const bool wasEditing = state == DataSetState::Edit;
    state = DataSetState::Browse;
    pending.clear();
    const int index = view.cursor();
    // The record leaves the view and the order at once, without a rebuild.
    view.erase(index);
    records.removeFromOrder(record);
    // The cursor stays at the same row or falls back to the new last one: deleting row 4 of 5
    // moves it to row 3.
    view.setCursor(view.empty() ? -1 : std::min(index, int(view.size()) - 1));
    if (wasEditing)
        Q_EMIT q.stateChanged();
    Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    followDetails();
    resumeRefreshes();
}

} // namespace velorin::db
