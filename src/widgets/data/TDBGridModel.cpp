// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBGridModel.h"

#include "TDBControl.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "db/Table.h"
#include "widgets/core/GuardedHandler.h"

#include <algorithm>

namespace velorin::widgets {

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TDBGridModel::~TDBGridModel() = default;

void TDBGridModel::sourceChanged(db::DataSource* previous)
{
    // Drops every connection from the previous source, so its later signals no longer touch this
    // model.
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    if (db::DataSource* source = dataSource()) {
        // Opening, closing or re-reading the records rebuilds the whole model. Moves and state
        // changes only refresh rows and marks.
        connect(source, &db::DataSource::activeChanged, this, guarded(this, &TDBGridModel::reset));
        connect(source, &db::DataSource::recordsChanged, this, guarded(this, &TDBGridModel::reset));
        connect(source, &db::DataSource::currentChanged, this, guarded(this, &TDBGridModel::currentMoved));
        connect(source, &db::DataSource::stateChanged, this, guarded(this, &TDBGridModel::currentMoved));
    }
    if (active())
        bindFields();
    reset();
}

db::Table* TDBGridModel::table() const
{
    return dataSet();
}

bool TDBGridModel::active() const
{
    const db::Table* t = table();
    return t && t->active();
}

void TDBGridModel::setColumns(std::vector<TDBGridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    // Sized to the columns even while the table is closed, because data, flags and headerData
    // index it by column.
    m_fieldIndex.assign(m_columns.size(), -1);
    if (active())
        bindFields();
    endResetModel();
}

void TDBGridModel::bindFields()
{
    // A column's missing field is no error: the column just stays empty.
    const db::Table* t = table();
    // A column keeps -1 when the table has no field of its name.
    m_fieldIndex.assign(m_columns.size(), -1);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (const db::Field* f = t ? t->findField(m_columns[i].fieldName) : nullptr)
            m_fieldIndex[i] = f->index();
}

void TDBGridModel::unbindFields()
{
    m_fieldIndex.assign(m_columns.size(), -1);
}

void TDBGridModel::reset()
{
    beginResetModel();
    const db::Table* t = table();
    const bool open = t && t->active();
    m_rows = open ? t->recordCount() : 0;
    m_currentRow = open ? t->currentRow() : -1;
    m_window = std::min(m_rows, m_windowRows);
    // Centres the window on the current row, held inside the table. Example: 1000 rows, a 200-row
    // window and current row 990 give clamp(890, 0, 800) = 800, so rows 800 to 999. An empty table
    // gives a window of 0 and an offset of 0.
    m_offset = std::clamp(m_currentRow - m_window / 2, 0, m_rows - m_window);
    endResetModel();
    // Sent after the reset, so the grid marks the row on the rebuilt rows.
    Q_EMIT currentRowChanged(m_currentRow);
}

void TDBGridModel::setWindowRows(int rows)
{
    // A size below 1 becomes 1.
    m_windowRows = std::max(rows, 1);
    reset();
}

bool TDBGridModel::placeWindow(int tableRow)
{
    if (!windowed())
        return false;
    // Room of a quarter window either side, but for the table's own ends.
    const int room = m_window / 4;
    // Example: a window of 200 at offset 0 gives room 50. Row 30 fits, because offset 0 is the
    // table's top. Row 170 leaves only 30 below, so the window moves to offset clamp(70, 0, 800) =
    // 70.
    const bool fits = tableRow >= m_offset && tableRow < m_offset + m_window &&
                      (tableRow - m_offset >= room || m_offset == 0) &&
                      (m_offset + m_window - tableRow > room || m_offset + m_window == m_rows);
    if (fits)
        return false;
    const int offset = std::clamp(tableRow - m_window / 2, 0, m_rows - m_window);
    // Near a table end the clamp can give back the same offset. Nothing is then sent and the
    // result is false.
    if (offset == m_offset)
        return false;
    m_offset = offset;
    // The same number of rows showing other records: their values and marks change.
    if (!m_columns.empty())
        Q_EMIT dataChanged(index(0, 0), index(m_window - 1, int(m_columns.size()) - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, m_window - 1);
    return true;
}

void TDBGridModel::currentMoved()
{
    const db::Table* t = table();
    const bool open = t && t->active();
    // A changed record count means rows were added or removed, so offsets and window size must be
    // worked out again.
    if (open && t->recordCount() != m_rows) {
        reset();
        return;
    }
    const int previous = m_currentRow;
    m_currentRow = open ? t->currentRow() : -1;
    const auto shown = [this](int tableRow) {
        return tableRow >= m_offset && tableRow < m_offset + m_window;
    };
    // The current record's values may have changed too (edit and insert state).
    if (shown(m_currentRow) && !m_columns.empty())
        Q_EMIT dataChanged(index(m_currentRow - m_offset, 0),
                           index(m_currentRow - m_offset, int(m_columns.size()) - 1));
    if (previous != m_currentRow) {
        // The previous row and the new row both repaint their marks, so only one shows ▸.
        if (shown(previous))
            Q_EMIT headerDataChanged(Qt::Vertical, previous - m_offset, previous - m_offset);
        if (shown(m_currentRow))
            Q_EMIT headerDataChanged(Qt::Vertical, m_currentRow - m_offset, m_currentRow - m_offset);
        Q_EMIT currentRowChanged(m_currentRow);
    } else if (shown(m_currentRow)) {
        Q_EMIT headerDataChanged(Qt::Vertical, m_currentRow - m_offset, m_currentRow - m_offset);
    }
}

int TDBGridModel::rowCount(const QModelIndex& parent) const
{
    // Views see only the window's rows, never the table's full count.
    return parent.isValid() ? 0 : m_window;
}

int TDBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_window || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int fieldIndex = m_fieldIndex[std::size_t(index.column())];
    const db::Table* t = table();
    if (fieldIndex < 0 || !t || !t->active())
        return {};
    // The table row is the window offset plus the view row.
    const QString value = t->valueAt(m_offset + index.row(), fieldIndex).toString();
    // Dates as the bound boxes show them, so one record reads the same in both.
    if (!value.isEmpty() && t->field(fieldIndex)->isDateTime())
        return TDBControl::dateTimeText(value);
    return value;
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::Table* t = table();
    if (m_readOnly || role != Qt::EditRole || !index.isValid() || !t || !t->active())
        return false;
    const int fieldIndex = m_fieldIndex[std::size_t(index.column())];
    if (fieldIndex < 0)
        return false;
    // Editing a row the table is not on first moves the table there.
    if (t->currentRow() != m_offset + index.row())
        t->moveToRow(m_offset + index.row());
    // A record in browse state is put into edit state. Insert and edit states are left as they
    // are.
    if (t->state() == db::DataSetState::Browse)
        t->edit();
    t->field(fieldIndex)->setAsString(value.toString());
    return true;
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole || section < 0 || section >= int(m_columns.size()))
            return {};
        const TDBGridColumn& c = m_columns[std::size_t(section)];
        if (!c.title.isEmpty())
            return c.title;
        const int fieldIndex = m_fieldIndex[std::size_t(section)];
        const db::Table* t = table();
        // With no title, the bound field's own name is shown, or the column's fieldName when no
        // field is bound.
        return fieldIndex >= 0 && t ? t->field(fieldIndex)->fieldName() : c.fieldName;
    }
    // Rows other than the current one show an empty string in the display role.
    if (m_offset + section != m_currentRow)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role == Qt::DisplayRole) {
        const db::Table* t = table();
        const db::DataSetState state = t ? t->state() : db::DataSetState::Inactive;
        if (state == db::DataSetState::Insert)
            return QStringLiteral("*");
        if (state == db::DataSetState::Edit)
            return QStringLiteral("I");
        return QStringLiteral("\u25B8");
    }
    // Gives the mark a readable name for screen readers.
    if (role == Qt::AccessibleTextRole)
        return tr("Current record");
    return {};
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only while the model is not read-only and its column has a bound field.
    if (!m_readOnly && index.isValid() && m_fieldIndex[std::size_t(index.column())] >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace velorin::widgets
