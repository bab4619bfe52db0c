// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DataLink.h"

#include "DataSource.h"
#include "Table.h"

namespace velorin::db {

DataLink::~DataLink()
{
    // Unregisters so the source never calls a destroyed link.
    if (m_source)
        m_source->removeLink(this);
}

Table* DataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DataLink::setDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    DataSource* previous = m_source;
    if (previous) {
        // leavingSource runs while the link is still registered with the old source; sourceChanged
        // runs after joining the new one.
        leavingSource(previous);
        previous->removeLink(this);
    }
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    sourceChanged(previous);
}

void DataLink::sourceDestroyed()
{
    // The dying source clears its own list, so neither removeLink nor leavingSource is called.
    DataSource* previous = m_source;
    m_source = nullptr;
    sourceChanged(previous);
}

} // namespace velorin::db
