// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TFieldDataLink.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "runtime/EDatabaseError.h"
#include "widgets/core/GuardedHandler.h"

namespace velorin::widgets {

TFieldDataLink::TFieldDataLink(QObject* control) : QObject(control), m_control(control) {}

TFieldDataLink::~TFieldDataLink() = default;

void TFieldDataLink::leavingSource(db::DataSource* previous)
{
    // previous is dereferenced here, so this relies on being called with a source.
    Q_EMIT detaching(previous->dataSet());
}

void TFieldDataLink::sourceChanged(db::DataSource* previous)
{
    // The old source's signals no longer reach this link, and the old binding and any pending
    // change are dropped.
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    m_field = nullptr;
    m_modified = false;
    if (db::DataSource* source = dataSource()) {
        connect(source, &db::DataSource::activeChanged, this, guarded(this, &TFieldDataLink::layoutChanged));
        connect(source, &db::DataSource::currentChanged, this, guarded(this, &TFieldDataLink::recordChanged));
        connect(source, &db::DataSource::recordsChanged, this, guarded(this, &TFieldDataLink::layoutChanged));
        // A state change, such as a post or cancel, ends any pending change of the control's text.
        connect(source, &db::DataSource::stateChanged, this, guarded([this] {
                    m_modified = false;
                    Q_EMIT stateChanged();
                }));
    }
    // These tell the control to redraw and to recheck whether it takes input. Binding happens now
    // only when the table is already open; otherwise it waits for bindFields.
    Q_EMIT dataChanged();
    Q_EMIT stateChanged();
    if (active())
        bindNow();
}

bool TFieldDataLink::active() const
{
    const db::Table* t = table();
    return t && t->active();
}

bool TFieldDataLink::editing() const
{
    const db::Table* t = table();
    return t && (t->state() == db::DataSetState::Edit || t->state() == db::DataSetState::Insert);
}

void TFieldDataLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    m_field = nullptr;
    m_modified = false;
    // bindNow may throw, but the name is already stored.
    if (active())
        bindNow();
    else
        Q_EMIT dataChanged();
}

void TFieldDataLink::setModified()
{
    if (m_field && editing())
        m_modified = true;
}

void TFieldDataLink::reset()
{
    m_modified = false;
    Q_EMIT dataChanged();
}

void TFieldDataLink::recordChanged()
{
    // Another field of the pending record was written: the control's own change stays.
    if (m_modified && editing())
        return;
    m_modified = false;
    Q_EMIT dataChanged();
}

void TFieldDataLink::layoutChanged()
{
    m_modified = false;
    Q_EMIT dataChanged();
}

void TFieldDataLink::updateRecord()
{
    // Writes only when modified, bound, given a writer and editing. m_modified is cleared only
    // after the writer returns, so if it throws, the change stays pending.
    if (!m_modified || !m_field || !m_updateData || !editing())
        return;
    m_updateData();
    m_modified = false;
}

void TFieldDataLink::bindFields()
{
    bindNow();
}

void TFieldDataLink::unbindFields()
{
    m_field = nullptr;
    m_modified = false;
    // Tells the control which table closed before asking it to redraw unbound.
    Q_EMIT tableClosed(table());
    Q_EMIT dataChanged();
}

void TFieldDataLink::bindNow()
{
    m_field = nullptr;
    const db::Table* t = table();
    if (t && !m_fieldName.isEmpty()) {
        m_field = t->findField(m_fieldName);
        if (!m_field) {
            // The control redraws with m_field still nullptr before the error is raised.
            Q_EMIT dataChanged();
            throw EDatabaseError(QStringLiteral("%1: %2").arg(
                m_control->objectName(), QStringLiteral("Field '%1' not found").arg(m_fieldName)));
        }
    }
    Q_EMIT dataChanged();
}

} // namespace velorin::widgets
