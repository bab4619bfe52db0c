// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBGrid.h"

#include "TDBGridModel.h"
#include "db/Table.h"
#include "widgets/core/GuardedHandler.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace velorin::widgets {

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), m_model(new TDBGridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTabKeyNavigation(false);
    horizontalHeader()->setHighlightSections(false);
    QHeaderView* indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(fontMetrics().height() + 4);
    indicator->setMinimumWidth(12);
    indicator->setHighlightSections(false);
    indicator->setDefaultAlignment(Qt::AlignCenter);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(m_model, &TDBGridModel::currentRowChanged, this, guarded([this](int row) { followTable(row); }));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex& current) { moveTable(current); }));
}

void TDBGrid::setDataSource(db::DataSource* source)
{
    m_model->setDataSource(source);
}

db::DataSource* TDBGrid::dataSource() const
{
    return m_model->dataSource();
}

void TDBGrid::setColumns(std::vector<TDBGridColumn> columns)
{
    m_model->setColumns(std::move(columns));
    followTable();
}

const std::vector<TDBGridColumn>& TDBGrid::columns() const
{
    return m_model->columns();
}

void TDBGrid::setDataReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

bool TDBGrid::dataReadOnly() const
{
    return m_model->readOnly();
}

void TDBGrid::setTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
}

void TDBGrid::followTable(int row)
{
    const QScopedValueRollback<bool> following(m_following, true);
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const int column = qMax(0, currentIndex().column());
    const QModelIndex target = m_model->index(row, qMin(column, qMax(0, m_model->columnCount() - 1)));
    if (!target.isValid())
        return;
    // Set even when the grid's current cell is already there: the selection may have been
    // left elsewhere, and the highlight must mark the table's record and no other.
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void TDBGrid::followTable()
{
    followTable(m_model->table() && m_model->table()->active() ? m_model->table()->currentRow() : -1);
}

void TDBGrid::moveTable(const QModelIndex& current)
{
    if (m_following || !current.isValid())
        return;
    // Moving may settle a pending record, which re-orders the rows, or be refused; either
    // way the grid ends on the record the table stands on.
    const auto follow = qScopeGuard([this] { followTable(); });
    db::Table* t = m_model->table();
    if (t && t->active() && t->currentRow() != current.row())
        t->moveToRow(current.row());
}

void TDBGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    window()->installEventFilter(this);
}

bool TDBGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest && watched == window())
        settleLayout();
    return QTableView::eventFilter(watched, event);
}

void TDBGrid::settleLayout()
{
    // Left for the painting of the cells, the headers' pending layout updates them while the
    // window paints; Qt then paints a header whole, also where a scroll area hides it.
    executeDelayedItemsLayout();
    horizontalHeader()->length();
    verticalHeader()->length();
}

void TDBGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // A click or key asks to select the cells under a rectangle. By the time it asks, the
    // current-cell change that came first has moved the table, and the rows may have moved
    // with it: the one row to select is the table's.
    Q_UNUSED(rect);
    Q_UNUSED(command);
    followTable();
}

} // namespace velorin::widgets
