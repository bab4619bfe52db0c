// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBEdit.h"

#include "db/Field.h"
#include "widgets/core/GuardedHandler.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace velorin::widgets {

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), TDBControl(this)
{
    // Every text change, typed or set by code, reaches valueChanged. TDBControl ignores the ones
    // made while it shows the field.
    connect(this, &QLineEdit::textChanged, this, guarded([this] { valueChanged(); }));
    // With no field bound yet, this empties the text and makes the box read-only.
    showField();
}

void TDBEdit::showValue(const db::Field* f)
{
    // The field's size caps the text. With no field, or a size of 0, the cap is 32767.
    setMaxLength(f && f->size() > 0 ? f->size() : 32767);
    const QString value = f ? fieldText(*f) : QString();
    // Setting only on a difference avoids a needless textChanged and leaves the cursor where it
    // is.
    if (value != text())
        setText(value);
}

void TDBEdit::writeValue(db::Field& f)
{
    f.setAsString(text());
}

void TDBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Runs after the base class, as focusLeft requires.
    focusLeft(event->reason());
}

void TDBEdit::keyPressEvent(QKeyEvent* event)
{
    if (escapePressed(event)) {
        // The restored value is selected, so typing replaces it.
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace velorin::widgets
