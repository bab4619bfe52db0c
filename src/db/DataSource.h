// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "DataSetSignals.h"

#include <QObject>
#include <QPointer>
#include <vector>

namespace velorin::db {

class Table;
class DataLink;

// Connects bound controls to one table and relays the table's notifications to them.
class DataSource : public DataSetSignals
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    Table* dataSet() const { return m_table; }
    void setDataSet(Table* table);

    // The links registered on this source; a link registers itself (DataLink::setDataSource).
    const std::vector<DataLink*>& links() const { return m_links; }

private:
    friend class Table;
    friend class DataLink;
    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    // Detail tables whose master link runs on this source.
    void addDetail(Table* detail);
    void removeDetail(Table* detail);
    std::vector<Table*> details() const;

    QPointer<Table> m_table;
    std::vector<DataLink*> m_links;
    std::vector<QPointer<Table>> m_details;
};

} // namespace velorin::db
