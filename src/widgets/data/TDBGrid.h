// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TDBGridColumn.h"

#include <QTableView>
#include <vector>

namespace velorin::db {
class DataSource;
} // namespace velorin::db

namespace velorin::widgets {

class TDBGridModel;

// A grid over the visible records of a data source's table. Its rows are virtual: values
// are read from the table as they are drawn. The indicator column marks the current record;
// clicking a row or moving with the arrow and page keys moves the table's cursor.
//
// Over a table of more rows than its model's window (TDBGridModel), the vertical scroll bar
// still counts every row of the table: scrolling, paging and moving the cursor place the window
// where the rows shown are, and Qt's own code sees the window's rows alone.
class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;

    void setColumns(std::vector<TDBGridColumn> columns);
    const std::vector<TDBGridColumn>& columns() const;

    void setDataReadOnly(bool readOnly);
    bool dataReadOnly() const;

    void setTitleFont(const QFont& font);

    TDBGridModel* gridModel() const { return m_model; }
    // Rows of the model's window; tests set a small one.
    void setWindowRows(int rows);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;

private:
    void followTable(int row);
    void followTable();
    // The highlight on the table's current row where the window shows it, without scrolling.
    void markTableRow();
    void settleLayout();
    void moveTable(const QModelIndex& current);
    // The vertical scroll bar in the window's rows, while Qt's own code runs, or in the table's.
    void scrollBarInWindow();
    void scrollBarInTable();

    TDBGridModel* m_model;
    bool m_following = false;
    bool m_inWindow = false;
};

} // namespace velorin::widgets
