// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzEditListBox.h"

#include <QKeyEvent>

namespace velorin::widgets {

TRzEditListBox::TRzEditListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // F2 or a click on the selected line opens the editor; a double click does not.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

QStringList TRzEditListBox::lines() const
{
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result << item(i)->text();
    return result;
}

void TRzEditListBox::addLine(const QString& line)
{
    // QListWidgetItem is not editable by default, and without this flag the edit triggers would
    // not open an editor.
    auto* entry = new QListWidgetItem(line, this); // owned by the list
    entry->setFlags(entry->flags() | Qt::ItemIsEditable);
}

void TRzEditListBox::keyPressEvent(QKeyEvent* event)
{
    // Only an unmodified Delete, when allowed and with no editor open, so Delete inside the editor
    // still erases text.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && m_allowDelete &&
        state() != QAbstractItemView::EditingState) {
        const QList<QListWidgetItem*> selected = selectedItems();
        if (!selected.isEmpty()) {
            // takeItem removes without freeing, so the item is deleted here. With nothing selected
            // the key goes to the base class.
            delete takeItem(row(selected.first()));
            event->accept();
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

} // namespace velorin::widgets
