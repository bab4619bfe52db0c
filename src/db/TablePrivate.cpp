#include "TablePrivate.h"

#include "DataLink.h"
#include "runtime/EDatabaseError.h"

#include <algorithm>

namespace velorin::db {

// ---------------------------------------------------------------------------------------
// Opening and closing

QString Table::Private::context() const
{
    return QStringLiteral("table '%1' of alias '%2'").arg(q.m_tableName, q.m_databaseName);
}

void Table::Private::openAll()
{
    storage.setContext(context());
    if (!aliasesSet)
        aliases = Aliases::fromEnvironment();
    storage.open(aliases, q.m_databaseName, q.m_tableName);
    definitions = storage.readFields();
    for (const FieldDefinition& definition : definitions) {
        fields.push_back(std::make_unique<Field>(q, int(fields.size()), definition.name, definition.type,
                                                 definition.size));
        types.push_back(definition.type);
    }
    indexFields.clear();
    link.setLinkField(-1);
    if (!q.m_indexName.isEmpty())
        indexFields = storage.readIndex(q.m_indexName, int(fields.size()));
    if (!link.masterFields().isEmpty()) {
        if (!indexFields.empty()) {
            link.setLinkField(indexFields.front());
        } else {
            const Field* linkField = q.findField(link.masterFields());
            if (!linkField)
                storage.fail(QStringLiteral("Field '%1' not found").arg(link.masterFields()));
            link.setLinkField(linkField->index());
        }
    }
    storage.load(definitions, indexFields, records);
}

void Table::Private::closeAll()
{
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
    testing = false;
    storage.close();
}

// ---------------------------------------------------------------------------------------
// Field reads and the filter pass

QStringView Table::Private::currentValue(int field) const
{
    const auto f = std::size_t(field);
    if (testing)
        return records.column(f).value(testRecord);
    if (state == DataSetState::Edit || state == DataSetState::Insert) {
        const auto& value = pending.value(f);
        return value ? QStringView(*value) : QStringView();
    }
    if (view.cursor() < 0)
        return {};
    return records.column(f).value(view.record(view.cursor()));
}

bool Table::Private::currentIsNull(int field) const
{
    const auto f = std::size_t(field);
    if (testing)
        return records.column(f).isNull(testRecord);
    if (state == DataSetState::Edit || state == DataSetState::Insert)
        return !pending.value(f).has_value();
    if (view.cursor() < 0)
        return true;
    return records.column(f).isNull(view.record(view.cursor()));
}

void Table::Private::rebuildVisible()
{
    bool linked = false;
    const std::optional<QString> key = link.key(&linked);
    const bool useHook = filtered && static_cast<bool>(hook);
    struct PassGuard
    {
        Private& d;
        ~PassGuard() { d.testing = false; }
    } guard{*this};
    if (linked && !key) {
        view.rebuildEmpty();
        return;
    }
    const Column* linkColumn = linked ? &records.column(std::size_t(link.linkField())) : nullptr;
    if (useHook && hook.prefixTest) {
        const std::optional<FilterRecordHook::PrefixTest> test = hook.prefixTest(q);
        if (test && test->fieldIndex >= 0 && std::size_t(test->fieldIndex) < fields.size()) {
            // The hook's own test run over the column: no call, no field setup per record.
            const Column& column = records.column(std::size_t(test->fieldIndex));
            const UpperPrefix& prefix = test->prefix;
            view.rebuild(records.order(), [&](std::uint32_t record) {
                return prefix.begins(column.value(record)) &&
                       (!linkColumn || MasterLink::matches(*linkColumn, record, *key));
            });
            return;
        }
    }
    const std::size_t passFields = fields.size();
    view.rebuild(records.order(), [&](std::uint32_t record) {
        if (linkColumn && !MasterLink::matches(*linkColumn, record, *key))
            return false;
        if (!useHook)
            return true;
        testRecord = record;
        for (std::size_t f = 0; f < passFields; ++f)
            fields[f]->m_passValue = records.column(f).value(record);
        testing = true;
        bool accept = true;
        hook.callback(q, accept);
        testing = false;
        return accept;
    });
}

// ---------------------------------------------------------------------------------------
// Master/detail

std::vector<Table*> Table::Private::details() const
{
    std::vector<Table*> result;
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
    for (Table* detail : details())
        detail->d->followMaster();
}

void Table::Private::followMaster()
{
    if (!active)
        return;
    // Normally settled before the master moved; a record started while the master was closed settles here.
    settle();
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

void Table::Private::startPending(DataSetState mode, int startRow)
{
    if (mode == DataSetState::Edit) {
        pending.start(fields.size(), -1);
        const std::uint32_t record = view.record(view.cursor());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!records.column(f).isNull(record))
                pending.preset(f, records.column(f).value(record).toString());
        }
    } else {
        pending.start(fields.size(), startRow);
        // The master's key goes in first; it does not count as written.
        bool linked = false;
        const std::optional<QString> key = link.key(&linked);
        if (linked && key)
            pending.presetChanged(std::size_t(link.linkField()), *key);
    }
    state = mode;
    Q_EMIT q.stateChanged();
    if (mode == DataSetState::Insert)
        Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    if (mode == DataSetState::Insert)
        followDetails();
}

void Table::Private::updateLinks()
{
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
    settleDetails();
    if (state != DataSetState::Edit && state != DataSetState::Insert)
        return;
    updateLinks();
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
    if (inserting)
        Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    if (inserting)
        followDetails();
}

void Table::Private::store()
{
    const bool inserting = state == DataSetState::Insert;
    std::vector<std::size_t> written;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (types[f] == FieldType::AutoIncrement)
            continue;
        if (inserting ? pending.value(f).has_value() : pending.changed(f))
            written.push_back(f);
    }
    const std::uint32_t editedRecord = inserting ? 0 : view.record(view.cursor());
    std::int64_t rowid = inserting ? 0 : records.rowid(editedRecord);
    const auto failure = inserting ? storage.insertRecord(definitions, pending.values(), written, rowid)
                                   : storage.updateRecord(definitions, pending.values(), written, rowid);
    if (failure)
        storage.raise(QStringLiteral("store the record in"), *failure, !destroying);

    const int shownRow = inserting ? pending.insertRow() : view.cursor();
    std::uint32_t record = editedRecord;
    if (inserting)
        record = records.appendEmpty(rowid);
    else
        records.removeFromOrder(record);
    readBack(record);
    records.placeInOrder(record, indexFields, types);
    state = DataSetState::Browse;
    pending.clear();
    showRecord(record, shownRow);
}

void Table::Private::readBack(std::uint32_t record)
{
    // Stored; should the file not give it back, the written values stand for it.
    const auto stored = storage.readRecord(definitions, records.rowid(record));
    records.setValues(record, stored ? *stored : pending.values());
}

void Table::Private::showRecord(std::uint32_t record, int fallbackRow)
{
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
}

void Table::Private::writeField(int field, std::optional<QString> value)
{
    if (!active || (state != DataSetState::Edit && state != DataSetState::Insert))
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    pending.write(std::size_t(field), std::move(value));
    Q_EMIT q.currentChanged();
}

void Table::Private::deleteCurrent()
{
    const std::uint32_t record = view.record(view.cursor());
    const auto failure = storage.deleteRecord(records.rowid(record));
    if (failure)
        storage.raise(QStringLiteral("delete the record from"), *failure,
                      state == DataSetState::Edit || state == DataSetState::Insert);
    const bool wasEditing = state == DataSetState::Edit;
    state = DataSetState::Browse;
    pending.clear();
    records.removeFromOrder(record);
    const int index = view.cursor();
    view.erase(index);
    view.setCursor(view.empty() ? -1 : std::min(index, int(view.size()) - 1));
    if (wasEditing)
        Q_EMIT q.stateChanged();
    Q_EMIT q.recordsChanged();
    Q_EMIT q.currentChanged();
    followDetails();
}

} // namespace velorin::db
