// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBGrid.h"

#include "TDBGridIndicator.h"
#include "TDBGridModel.h"
#include "db/Table.h"
#include "widgets/core/GuardedHandler.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace velorin::widgets {

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), m_model(new TDBGridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTabKeyNavigation(false);
    horizontalHeader()->setHighlightSections(false);
    setVerticalHeader(new TDBGridIndicator(this));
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

void TDBGrid::setWindowRows(int rows)
{
    m_model->setWindowRows(rows);
}

void TDBGrid::followTable(int row)
{
    const QScopedValueRollback<bool> following(m_following, true);
    if (row < 0 || row >= m_model->tableRows()) {
        selectionModel()->clear();
        return;
    }
    m_model->placeWindow(row);
    const int column = qMax(0, currentIndex().column());
    const QModelIndex target =
        m_model->index(row - m_model->offset(), qMin(column, qMax(0, m_model->columnCount() - 1)));
    if (!target.isValid())
        return;
    // Set even when the grid's current cell is already there: the selection may have been
    // left elsewhere, and the highlight must mark the table's record and no other.
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void TDBGrid::markTableRow()
{
    const QScopedValueRollback<bool> following(m_following, true);
    const db::Table* t = m_model->table();
    const int row = t && t->active() ? t->currentRow() - m_model->offset() : -1;
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex target = m_model->index(row, qMax(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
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
    const int row = m_model->offset() + current.row();
    if (t && t->active() && t->currentRow() != row)
        t->moveToRow(row);
}

void TDBGrid::scrollBarInWindow()
{
    if (m_inWindow || !m_model->windowed())
        return;
    m_inWindow = true;
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker blocker(bar);
    const int top = bar->value() - m_model->offset();
    bar->setRange(0, m_model->rowCount() - 1);
    bar->setValue(std::clamp(top, 0, m_model->rowCount() - 1));
}

void TDBGrid::scrollBarInTable()
{
    if (!m_inWindow)
        return;
    m_inWindow = false;
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker blocker(bar);
    const int top = m_model->offset() + bar->value();
    bar->setRange(0, std::max(0, m_model->tableRows() - bar->pageStep()));
    bar->setValue(top);
}

void TDBGrid::updateGeometries()
{
    // Qt sets the scroll bar for the rows it knows, the window's; the user scrolls the table's.
    scrollBarInWindow();
    m_inWindow = m_model->windowed();
    QTableView::updateGeometries();
    scrollBarInTable();
}

void TDBGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    scrollBarInWindow();
    QTableView::scrollTo(index, hint);
    scrollBarInTable();
}

void TDBGrid::scrollContentsBy(int dx, int dy)
{
    // Qt counts the change from the value it saw last, which the conversions below hide: a
    // vertical call is taken for a scroll whatever its dy says.
    if (m_inWindow || !m_model->windowed() || (dy == 0 && dx != 0)) {
        QTableView::scrollContentsBy(dx, dy);
        return;
    }
    // The user scrolled to table row `top`: the window goes where those rows are.
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int shown = std::max(1, bar->pageStep());
    bool moved = false;
    if (top < m_model->offset() || top + shown > m_model->offset() + m_model->rowCount())
        moved = m_model->placeWindow(std::min(top + shown / 2, m_model->tableRows() - 1));
    {
        const QSignalBlocker blocker(bar);
        bar->setRange(0, m_model->rowCount() - 1);
        bar->setValue(top - m_model->offset());
    }
    m_inWindow = true;
    QTableView::scrollContentsBy(dx, dy == 0 ? 1 : dy);
    m_inWindow = false;
    {
        const QSignalBlocker blocker(bar);
        bar->setRange(0, std::max(0, m_model->tableRows() - shown));
        bar->setValue(top);
    }
    if (moved) {
        // The rows now show other records: the highlight goes with the table's, wherever it is.
        markTableRow();
        viewport()->update();
        verticalHeader()->viewport()->update();
    }
}

QModelIndex TDBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!m_model->windowed() || !target.isValid())
        return target;
    // The window's first and last rows are not the table's: Home and End go to the table's ends.
    const bool home = cursorAction == MoveHome && target.row() == 0;
    const bool end = cursorAction == MoveEnd && target.row() == m_model->rowCount() - 1;
    if (!home && !end)
        return target;
    const int row = home ? 0 : m_model->tableRows() - 1;
    m_model->placeWindow(row);
    return m_model->index(row - m_model->offset(), target.column());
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
