// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TcxLookupComboBox.h"

#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"
#include "widgets/core/GuardedHandler.h"
#include "widgets/core/TApplication.h"

#include <QCollator>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

namespace velorin::widgets {

namespace {

// Role under which the first item of each row keeps its record's key as text; findData and
// itemData look keys up by it, so it must not clash with any other role set on the items.
constexpr int keyRole = Qt::UserRole + 1;

// The list draws vertical grid lines only: a rule at the right edge of every cell.
class VerticalLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the cell as usual, then a rule down its right edge in the palette's Mid colour; save
    // and restore keep the pen change from reaching the next cell painted.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

// The drop-down list shows this many rows and scrolls through the rest.
constexpr int dropDownRows = 12;

} // namespace

// The table view takes the place of the combo box's own list, and nothing is chosen at first.
TcxLookupComboBox::TcxLookupComboBox(QWidget* parent)
    : QComboBox(parent), m_model(new QStandardItemModel(this)), m_view(new QTableView(this))
{
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setShowGrid(false);
    m_view->setItemDelegate(new VerticalLineDelegate(m_view));
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
    setView(m_view);
    setMaxVisibleItems(dropDownRows);
    setCurrentIndex(-1);
    // The user's choice, by mouse or keys, goes through choose, which moves the table and reports
    // the change.
    connect(this, qOverload<int>(&QComboBox::activated), this, guarded([this](int index) { choose(index); }));
}

TcxLookupComboBox::~TcxLookupComboBox() = default;

db::Table* TcxLookupComboBox::table() const
{
    return dataSet();
}

void TcxLookupComboBox::setListSource(db::DataSource* source)
{
    setDataSource(source);
}

// All connections from the old source to this box are dropped, so only the new source's activation
// and record changes rebuild the list.
void TcxLookupComboBox::sourceChanged(db::DataSource* previous)
{
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    if (db::DataSource* source = dataSource()) {
        connect(source, &db::DataSource::activeChanged, this, guarded(this, &TcxLookupComboBox::rebuild));
        connect(source, &db::DataSource::recordsChanged, this, guarded(this, &TcxLookupComboBox::rebuild));
    }
    rebuild();
}

void TcxLookupComboBox::setKeyFieldName(const QString& name)
{
    m_keyField = name;
    rebuild();
}

void TcxLookupComboBox::setListFieldNames(const QStringList& names)
{
    m_listFields = names;
    rebuild();
}

// Example of the height: a popup 300 tall around a viewport 290 tall keeps 10 for its frame; with
// 30 items of row height 20 it becomes 10 + 12 × 20 = 250.
void TcxLookupComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget* popup = m_view->parentWidget();
    if (!popup || count() == 0)
        return;
    // Styles that draw the list as a menu place it over the box, its current item on the box,
    // and as tall as the screen allows. The list goes right under the box instead, dropDownRows
    // rows tall with a scroll bar, above the box where there is no room below, always wholly
    // on the screen.
    m_view->setVerticalScrollBarPolicy(count() > dropDownRows ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
    const int rows = std::min(count(), dropDownRows);
    int height = popup->height() - m_view->viewport()->height() + m_view->rowHeight(0) * rows;
    const int width = std::max(popup->width(), this->width());
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* shownOn = screen();
    const QRect available =
        shownOn ? shownOn->availableGeometry() : QRect(QPoint(0, 0), QSize(width, height));
    const int roomBelow = available.bottom() - box.bottom();
    const int roomAbove = box.top() - available.top();
    // Below wins when the list fits there, or when there is at least as much room below as above;
    // the height is then cut to that side's room.
    const bool below = height <= roomBelow || roomBelow >= roomAbove;
    height = std::min(height, below ? roomBelow : roomAbove);
    // The left edge is pulled in so the right edge stays on screen: with the screen's right at
    // 1919, width 300 and the box at 1800, left becomes 1620; the max keeps the range valid when
    // the list is wider than the screen.
    const int left =
        std::clamp(box.left(), available.left(), std::max(available.left(), available.right() + 1 - width));
    const int top = below ? box.bottom() + 1 : box.top() - height;
    popup->setGeometry(left, top, width, height);
    showTableRecord();
}

void TcxLookupComboBox::showTableRecord()
{
    // The list opens on the record the table stands on: the patient shown on the page.
    const db::Table* t = table();
    const db::Field* keyField = t && t->active() ? t->findField(m_keyField) : nullptr;
    // A current row below zero means the table stands on no record, and the list then opens
    // wherever the combo box put it.
    if (!keyField || t->currentRow() < 0)
        return;
    const int index = findData(t->valueAt(t->currentRow(), keyField->index()).toString(), keyRole);
    if (index < 0)
        return;
    const QModelIndex item = m_model->index(index, modelColumn());
    m_view->setCurrentIndex(item);
    m_view->scrollTo(item, QAbstractItemView::PositionAtCenter);
}

// Checks that the key field and every list field exist, the key field first, so a wrong name fails
// at once; empty names are passed over.
void TcxLookupComboBox::bindFields()
{
    db::Table* t = table();
    if (!t)
        return;
    QStringList names = m_listFields;
    names.prepend(m_keyField);
    for (const QString& name : names) {
        if (!name.isEmpty() && !t->findField(name))
            throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    }
}

// The list is built again from what the table now offers.
void TcxLookupComboBox::unbindFields()
{
    rebuild();
}

QString TcxLookupComboBox::keyAt(int index) const
{
    return itemData(index, keyRole).toString();
}

bool TcxLookupComboBox::chooseKey(const QString& key)
{
    const int index = findData(key, keyRole);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    choose(index);
    return true;
}

// When the table is closed or has no key field, nothing moves and the chosen value stays as it
// was. Otherwise the table goes to the first row holding the key, and the value and signal follow
// even when no row matched.
void TcxLookupComboBox::choose(int index)
{
    if (index < 0)
        return;
    const QString key = keyAt(index);
    db::Table* t = table();
    if (!t || !t->active())
        return;
    const db::Field* keyField = t->findField(m_keyField);
    if (!keyField)
        return;
    for (int row = 0; row < t->recordCount(); ++row) {
        if (t->valueAt(row, keyField->index()) == key) {
            t->moveToRow(row);
            break;
        }
    }
    if (key != m_value) {
        m_value = key;
        Q_EMIT propertiesChange();
    }
}

void TcxLookupComboBox::rebuild()
{
    m_model->clear();
    db::Table* t = table();
    // List fields the table lacks are skipped without error; with no key field or no list field
    // found, the list stays empty and nothing is chosen.
    const db::Field* keyField = t && t->active() ? t->findField(m_keyField) : nullptr;
    std::vector<const db::Field*> columns;
    if (keyField) {
        for (const QString& name : m_listFields) {
            if (const db::Field* f = t->findField(name))
                columns.push_back(f);
        }
    }
    if (!keyField || columns.empty()) {
        setCurrentIndex(-1);
        return;
    }

    struct Entry
    {
        QStringList texts;
        QString key;
    };
    std::vector<Entry> entries;
    entries.reserve(std::size_t(t->recordCount()));
    for (int row = 0; row < t->recordCount(); ++row) {
        Entry entry;
        for (const db::Field* f : columns)
            entry.texts.append(t->valueAt(row, f->index()).toString());
        entry.key = t->valueAt(row, keyField->index()).toString();
        entries.push_back(std::move(entry));
    }

    // Rows are ordered column by column with the locale's case-insensitive collation; the stable
    // sort keeps equal rows in table order.
    QCollator collator(locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&collator](const Entry& a, const Entry& b) {
        // Both entries hold one text per found list field, so the index is valid in each.
        for (qsizetype i = 0; i < a.texts.size(); ++i) {
            const int order = collator.compare(a.texts.at(i), b.texts.at(i));
            if (order != 0)
                return order < 0;
        }
        return false;
    });

    m_model->setColumnCount(int(columns.size()));
    for (const Entry& entry : entries) {
        QList<QStandardItem*> items;
        for (const QString& text : entry.texts) {
            auto* item = new QStandardItem(text);
            item->setEditable(false);
            items.append(item);
        }
        // Only the first item of a row carries the key and the accessible text, the columns joined
        // by spaces.
        items.first()->setData(entry.key, keyRole);
        items.first()->setData(entry.texts.join(QLatin1Char(' ')), Qt::AccessibleTextRole);
        m_model->appendRow(items);
    }
    setModelColumn(0);
    // The earlier choice is found again by its key; when it is gone the box shows nothing, though
    // the stored value is kept.
    setCurrentIndex(m_value.isEmpty() ? -1 : findData(m_value, keyRole));
}

void TcxLookupComboBox::mousePressEvent(QMouseEvent* event)
{
    // Emitted before the base handling, so before the list opens.
    Q_EMIT clicked();
    QComboBox::mousePressEvent(event);
}

void TcxLookupComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // A new locale changes the collation, so the list is sorted again.
    if (event->type() == QEvent::LocaleChange)
        rebuild();
}

} // namespace velorin::widgets
