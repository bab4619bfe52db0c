// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DataSource.h"

#include "DataLink.h"
#include "Table.h"

#include <algorithm>

namespace velorin::db {

DataSource::DataSource(QObject* parent) : DataSetSignals(parent) {}

DataSource::~DataSource()
{
    // Tears down in order: the table, then the detail tables' master, then the links.
    if (m_table)
        m_table->detach(this);
    for (const QPointer<Table>& detail : m_details) {
        if (detail)
            detail->setMasterSource(nullptr);
    }
    // The list is moved out before iterating, so a sourceChanged override that calls removeLink
    // cannot invalidate the loop; clear() resets the moved-from vector.
    const std::vector<DataLink*> links = std::move(m_links);
    m_links.clear();
    for (DataLink* link : links)
        link->sourceDestroyed();
}

void DataSource::setDataSet(Table* table)
{
    if (m_table == table)
        return;
    if (m_table) {
        // Removes every connection from the old table to this source before the new table's
        // signals are forwarded.
        disconnect(m_table, nullptr, this, nullptr);
        m_table->detach(this);
    }
    m_table = table;
    if (m_table) {
        m_table->attach(this);
        connect(m_table, &Table::activeChanged, this, &DataSource::activeChanged);
        connect(m_table, &Table::currentChanged, this, &DataSource::currentChanged);
        connect(m_table, &Table::recordsChanged, this, &DataSource::recordsChanged);
        connect(m_table, &Table::stateChanged, this, &DataSource::stateChanged);
    }
}

void DataSource::addLink(DataLink* link)
{
    // Null links and links already present are ignored, so each link is called at most once.
    if (link && std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void DataSource::removeLink(DataLink* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void DataSource::addDetail(Table* detail)
{
    // Removing first keeps each table listed once, and prunes entries whose table was destroyed.
    removeDetail(detail);
    m_details.emplace_back(detail);
}

void DataSource::removeDetail(Table* detail)
{
    m_details.erase(std::remove_if(m_details.begin(), m_details.end(),
                                   [detail](const QPointer<Table>& t) { return t.isNull() || t == detail; }),
                    m_details.end());
}

std::vector<Table*> DataSource::details() const
{
    // Skips detail tables destroyed since they were added.
    std::vector<Table*> result;
    for (const QPointer<Table>& detail : m_details) {
        if (detail)
            result.push_back(detail);
    }
    return result;
}

} // namespace velorin::db
