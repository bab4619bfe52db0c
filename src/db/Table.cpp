// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Table.h"

#include "TablePrivate.h"
#include "runtime/EDatabaseError.h"

#include <algorithm>

namespace velorin::db {

// Private is built with a reference to this table, after the DataSetSignals base is constructed,
// so that base already exists while Private's constructor runs.
Table::Table(QObject* parent) : DataSetSignals(parent), d(std::make_unique<Private>(*this)) {}

// Private::destroy() runs while the Table is still whole; the header says a final store that fails
// at this point goes to the error reporter and is not thrown.
Table::~Table()
{
    d->destroy();
}

void Table::setErrorReporter(ErrorReporter reporter)
{
    d->setErrorReporter(std::move(reporter));
}

void Table::setNetworkFileSystemProbe(NetworkFileSystemProbe probe)
{
    d->setNetworkFileSystemProbe(std::move(probe));
}

void Table::setAliases(Aliases aliases)
{
    d->setAliases(std::move(aliases));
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
    d->setReadOnly(readOnly);
}

bool Table::readOnly() const
{
    return d->isReadOnly();
}

void Table::setMasterSource(DataSource* master)
{
    d->setMasterSource(master);
}

void Table::setMasterFields(const QString& fieldName)
{
    d->setMasterFields(fieldName);
}

void Table::open()
{
    d->open();
}

void Table::close()
{
    d->close();
}

// open() and close() decide what a repeated call does; the header says opening an open table does
// nothing.
void Table::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

bool Table::active() const
{
    return d->isActive();
}

int Table::fieldCount() const
{
    return d->fieldCount();
}

Field* Table::field(int index) const
{
    return d->field(index);
}

Field* Table::findField(const QString& name) const
{
    return d->findField(name);
}

// This is the throwing form of findField; both ignore letter case because the lookup is
// findField's.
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
    for (int i = 0; i < d->fieldCount(); ++i)
        names << d->field(i)->fieldName();
    return names;
}

const FilterRecordHook& Table::onFilterRecord() const
{
    return d->filterHook();
}

void Table::setOnFilterRecord(FilterRecordHook hook)
{
    d->setFilterHook(std::move(hook));
}

bool Table::filtered() const
{
    return d->isFiltered();
}

void Table::setFiltered(bool on)
{
    d->setFiltered(on);
}

// The navigation methods pass only a target row to moveToRow. With no visible record, currentRow()
// is -1, so prior() asks for row -2 and next() asks for row 0. On an empty table last() asks for
// row -1.
void Table::first()
{
    moveToRow(0);
}

void Table::prior()
{
    moveToRow(currentRow() - 1);
}

void Table::next()
{
    moveToRow(currentRow() + 1);
}

void Table::last()
{
    moveToRow(recordCount() - 1);
}

// With three visible rows, row 0 gives bof true and eof false. With a single row, row 0 makes both
// bof and eof true.
bool Table::bof() const
{
    return !d->isActive() || d->rowCount() == 0 || d->row() <= 0;
}

bool Table::eof() const
{
    return !d->isActive() || d->rowCount() == 0 || d->row() >= d->rowCount() - 1;
}

bool Table::isEmpty() const
{
    return !d->isActive() || d->rowCount() == 0;
}

// An inactive table reports 0 records and row -1, whatever Private still holds.
int Table::recordCount() const
{
    return d->isActive() ? d->rowCount() : 0;
}

int Table::currentRow() const
{
    return d->isActive() ? d->row() : -1;
}

void Table::moveToRow(int row)
{
    d->moveToRow(row);
}

QStringView Table::valueAt(int row, int fieldIndex) const
{
    return d->valueAt(row, fieldIndex);
}

DataSetState Table::state() const
{
    return d->currentState();
}

// Edit starts only from Browse; in Edit or Insert the call returns silently. On an empty view it
// becomes an insert, because there is no record to edit.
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
    // The insert position is clamped to 0, so a view with no cursor (-1) inserts at the front.
    d->requireWritable();
    d->settle();
    d->startPending(DataSetState::Insert, std::max(d->view.cursor(), 0));
}

void Table::append()
{
    d->requireWritable();
    d->settle();
    // The insert position is the view's size, one past the last visible row; 5 rows give position
    // 5.
    d->startPending(DataSetState::Insert, int(d->view.size()));
}

void Table::post()
{
    // Details are settled first, then updateLinks takes the bound controls' text, and only then is
    // the record stored.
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
    // Unlike post(), cancel() never throws. It does nothing when the table is inactive or in
    // Browse.
    if (!d->active || (d->state != DataSetState::Edit && d->state != DataSetState::Insert))
        return;
    d->drop();
}

void Table::deleteRecord()
{
    d->requireWritable();
    // A record being inserted has never been written, so deleting it only drops it.
    if (d->state == DataSetState::Insert) {
        d->drop();
        return;
    }
    // A cursor below 0 means there is no visible record to delete.
    if (d->view.cursor() < 0)
        throw EDatabaseError(
            QStringLiteral("Cannot perform this operation on an empty dataset (%1)").arg(d->context()));
    d->settleDetails();
    d->deleteCurrent();
}

void Table::setForegroundLimit(std::size_t records)
{
    d->setForegroundLimit(records);
}

bool Table::busy() const
{
    return d->isBusy();
}

void Table::refresh()
{
    d->refresh();
}

void Table::attach(DataSource* source)
{
    d->attach(source);
}

void Table::detach(DataSource* source)
{
    d->detach(source);
}

} // namespace velorin::db
