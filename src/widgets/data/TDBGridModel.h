// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TDBGridColumn.h"
#include "db/DataLink.h"
#include "db/DataSource.h"
#include "db/Table.h"

#include <QAbstractTableModel>
#include <vector>

namespace velorin::widgets {

// The rows of a data grid: a view over the visible records of the data source's table that
// reads each value from the table when asked, so it holds nothing per row. A column whose
// field the table lacks stays empty. The current record is marked in the vertical header.
//
// A table of more rows than the window shows them through a window of that many model rows,
// placed over the table's rows as the grid scrolls (Qt's views keep a few bytes per row, far
// too much at ten million). Model row r is table row offset() + r; the signals and the row
// arguments of this class count table rows.
class TDBGridModel : public QAbstractTableModel, public db::DataLink
{
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* parent = nullptr);
    ~TDBGridModel() override;

    db::Table* table() const;

    void setColumns(std::vector<TDBGridColumn> columns);
    const std::vector<TDBGridColumn>& columns() const { return m_columns; }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    static constexpr int kWindowRows = 10000;
    // Model rows at most; tests set a small window.
    void setWindowRows(int rows);
    // The table's visible rows, and the first of them the window shows.
    int tableRows() const { return m_rows; }
    int offset() const { return m_offset; }
    bool windowed() const { return m_rows > m_window; }
    // Places the window so that it shows the table row with room around it; true when it moved.
    bool placeWindow(int tableRow);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void bindFields() override;
    void unbindFields() override;

Q_SIGNALS:
    // The table's cursor stands on another row (-1: none).
    void currentRowChanged(int row);

protected:
    void sourceChanged(db::DataSource* previous) override;

private:
    void reset();
    void currentMoved();
    bool active() const;

    std::vector<TDBGridColumn> m_columns;
    std::vector<int> m_fieldIndex; // per column; -1 when the table lacks the field
    int m_rows = 0;
    int m_windowRows = kWindowRows;
    int m_window = 0;
    int m_offset = 0;
    int m_currentRow = -1;
    bool m_readOnly = false;
};

} // namespace velorin::widgets
