// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Table.h"

#include "DataLink.h"
#include "DataSource.h"
#include "TablePrivate.h"
#include "runtime/EDatabaseError.h"

#include <algorithm>

namespace velorin::db {

Table::Table(QObject* parent) : QObject(parent), d(std::make_unique<Private>(*this)) {}

Table::~Table()
{
    // A written pending record is stored as on closing; a store that fails here cannot be
    // thrown, so the record is dropped and the loss told to the reporter.
    d->destroying = true;
    try {
        close();
    } catch (const Exception& e) {
        const QString message = e.message() + QStringLiteral("; the record is lost");
        if (d->errorReporter)
            d->errorReporter(message);
        else
            qCritical("%s", qPrintable(message));
        d->closeAll();
    } catch (...) {
        d->closeAll();
    }
    if (d->link.source())
        d->link.source()->removeDetail(this);
    const auto sources = d->sources;
    for (const QPointer<DataSource>& source : sources) {
        if (source && source->dataSet() == this)
            source->setDataSet(nullptr);
    }
}

void Table::setErrorReporter(ErrorReporter reporter)
{
    d->errorReporter = std::move(reporter);
}

void Table::setAliases(Aliases aliases)
{
    d->aliases = std::move(aliases);
    d->aliasesSet = true;
}

void Table::setDatabaseName(const QString& alias)
{
    m_databaseName = alias;
}

void Table::setTableName(const QString& name)
{
    m_tableName = name;
}

void Table::setIndexName(const QString& name)
{
    m_indexName = name;
}

void Table::setReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
}

bool Table::readOnly() const
{
    return d->readOnly;
}

void Table::setMasterSource(DataSource* master)
{
    if (d->link.source() == master)
        return;
    if (d->link.source())
        d->link.source()->removeDetail(this);
    d->link.setSource(master);
    if (master)
        master->addDetail(this);
}

void Table::setMasterFields(const QString& fieldName)
{
    d->link.setMasterFields(fieldName);
}

void Table::open()
{
    if (d->active)
        return;
    try {
        d->openAll();
        d->state = DataSetState::Browse;
        d->active = true;
        d->rebuildVisible();
        d->view.toFirst();
        for (const QPointer<DataSource>& source : d->sources) {
            if (!source)
                continue;
            for (DataLink* link : source->links())
                link->bindFields();
        }
    } catch (...) {
        d->closeAll();
        throw;
    }
    Q_EMIT activeChanged(true);
    Q_EMIT stateChanged();
    Q_EMIT recordsChanged();
    Q_EMIT currentChanged();
    d->followDetails();
}

void Table::close()
{
    if (!d->active)
        return;
    d->settle();
    d->closeAll();
    Q_EMIT activeChanged(false);
    Q_EMIT stateChanged();
    Q_EMIT recordsChanged();
    Q_EMIT currentChanged();
    d->followDetails();
}

void Table::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

bool Table::active() const
{
    return d->active;
}

int Table::fieldCount() const
{
    return int(d->fields.size());
}

Field* Table::field(int index) const
{
    if (index < 0 || index >= int(d->fields.size()))
        return nullptr;
    return d->fields[std::size_t(index)].get();
}

Field* Table::findField(const QString& name) const
{
    return d->lookup.find(d->fields, name);
}

Field* Table::fieldByName(const QString& name) const
{
    Field* found = findField(name);
    if (!found)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return found;
}

QStringList Table::fieldNames() const
{
    QStringList names;
    for (const auto& field : d->fields)
        names << field->fieldName();
    return names;
}

const FilterRecordHook& Table::onFilterRecord() const
{
    return d->hook;
}

void Table::setOnFilterRecord(FilterRecordHook hook)
{
    d->hook = std::move(hook);
    if (d->active && d->filtered) {
        d->settle();
        if (d->reopenIfChanged())
            return;
        if (!d->refilter())
            return;
        d->view.toFirst();
        Q_EMIT recordsChanged();
        Q_EMIT currentChanged();
        d->followDetails();
    }
}

bool Table::filtered() const
{
    return d->filtered;
}

void Table::setFiltered(bool on)
{
    if (!d->active) {
        d->filtered = on;
        return;
    }
    // The same value changes no filtering, but the cursor still goes back to the first
    // record, and that re-tests every record when filtering is on.
    const bool changed = d->filtered != on;
    d->settle();
    d->filtered = on;
    if (d->reopenIfChanged())
        return;
    if (changed || on) {
        if (!d->refilter())
            return;
        Q_EMIT recordsChanged();
    }
    d->view.toFirst();
    Q_EMIT currentChanged();
    d->followDetails();
}

void Table::first()
{
    moveToRow(0);
}

void Table::prior()
{
    d->requireActive();
    moveToRow(d->row() - 1);
}

void Table::next()
{
    d->requireActive();
    moveToRow(d->row() + 1);
}

void Table::last()
{
    d->requireActive();
    moveToRow(d->rowCount() - 1);
}

bool Table::bof() const
{
    return !d->active || d->rowCount() == 0 || d->row() <= 0;
}

bool Table::eof() const
{
    return !d->active || d->rowCount() == 0 || d->row() >= d->rowCount() - 1;
}

bool Table::isEmpty() const
{
    return !d->active || d->rowCount() == 0;
}

int Table::recordCount() const
{
    return d->active ? d->rowCount() : 0;
}

int Table::currentRow() const
{
    return d->active ? d->row() : -1;
}

void Table::moveToRow(int row)
{
    if (!d->active)
        throw EDatabaseError(
            QStringLiteral("Cannot perform this operation on a closed dataset (%1)").arg(d->context()));
    if (d->reopenIfChanged())
        return;
    const int count = d->rowCount();
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    if (row == d->row())
        return;
    const std::int64_t target = d->recordAtRow(row);
    d->settle();
    d->view.setCursor(row);
    if (target >= 0) {
        const int index = d->view.indexOf(std::uint32_t(target));
        if (index >= 0)
            d->view.setCursor(index);
    }
    Q_EMIT currentChanged();
    d->followDetails();
}

QStringView Table::valueAt(int row, int fieldIndex) const
{
    if (!d->active || row < 0 || row >= d->rowCount() || fieldIndex < 0 ||
        fieldIndex >= int(d->fields.size()))
        return {};
    const auto f = std::size_t(fieldIndex);
    const std::int64_t record = d->recordAtRow(row);
    if (record < 0 || (d->state == DataSetState::Edit && row == d->view.cursor())) {
        const auto& value = d->pending.value(f);
        return value ? QStringView(*value) : QStringView();
    }
    // Grids ask while painting: a record the file does not give shows as empty cells, and
    // the next read through a field reports it.
    if (d->ordered) {
        try {
            return d->recordValue(std::uint32_t(record), fieldIndex);
        } catch (const EDatabaseError&) {
            return {};
        }
    }
    try {
        d->ensureRecord(std::uint32_t(record));
        d->ensureColumn(fieldIndex);
    } catch (const EDatabaseError&) {
        return {};
    }
    if (d->records.loaded(f))
        return d->records.column(f).value(std::uint32_t(record));
    // Grids ask while painting: a file that went away shows as empty cells, and the next
    // read through a field reports it.
    try {
        return d->recordValue(std::uint32_t(record), fieldIndex);
    } catch (const EDatabaseError&) {
        return {};
    }
}

DataSetState Table::state() const
{
    return d->state;
}

void Table::edit()
{
    d->requireWritable();
    if (d->state != DataSetState::Browse)
        return;
    if (d->view.empty()) {
        insert();
        return;
    }
    d->settleDetails();
    d->startPending(DataSetState::Edit, d->view.cursor());
}

void Table::insert()
{
    d->requireWritable();
    d->settle();
    d->startPending(DataSetState::Insert, std::max(d->view.cursor(), 0));
}

void Table::append()
{
    d->requireWritable();
    d->settle();
    d->startPending(DataSetState::Insert, int(d->view.size()));
}

void Table::post()
{
    d->requireActive();
    if (d->state != DataSetState::Edit && d->state != DataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    d->settleDetails();
    d->updateLinks();
    d->store();
}

void Table::updateRecord()
{
    d->requireActive();
    if (d->state == DataSetState::Edit || d->state == DataSetState::Insert)
        d->updateLinks();
}

void Table::cancel()
{
    if (!d->active || (d->state != DataSetState::Edit && d->state != DataSetState::Insert))
        return;
    d->drop();
}

void Table::deleteRecord()
{
    d->requireWritable();
    if (d->state == DataSetState::Insert) {
        d->drop();
        return;
    }
    if (d->view.cursor() < 0)
        throw EDatabaseError(
            QStringLiteral("Cannot perform this operation on an empty dataset (%1)").arg(d->context()));
    d->settleDetails();
    d->deleteCurrent();
}

void Table::setForegroundLimit(std::size_t records)
{
    d->foregroundLimit = records;
}

bool Table::busy() const
{
    return d->passPending;
}

void Table::refresh()
{
    if (!d->active)
        return;
    d->refreshWanted = true;
    if (d->refreshQueued)
        return;
    d->refreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            d->refreshQueued = false;
            d->refreshWhenSettled();
        },
        Qt::QueuedConnection);
}

void Table::attach(DataSource* source)
{
    detach(source);
    d->sources.emplace_back(source);
}

void Table::detach(DataSource* source)
{
    d->sources.erase(
        std::remove_if(d->sources.begin(), d->sources.end(),
                       [source](const QPointer<DataSource>& s) { return s.isNull() || s == source; }),
        d->sources.end());
}

} // namespace velorin::db
