// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBMemo.h"

#include "db/Field.h"
#include "widgets/core/GuardedHandler.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace velorin::widgets {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), TDBControl(this)
{
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPlainTextEdit::textChanged, this, guarded([this] { valueChanged(); }));
    showField();
}

void TDBMemo::setWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TDBMemo::showValue(const db::Field* f)
{
    const QString value = f ? fieldText(*f) : QString();
    if (value != toPlainText())
        setPlainText(value);
}

void TDBMemo::writeValue(db::Field& f)
{
    f.setAsString(toPlainText());
}

void TDBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    focusLeft(event->reason());
}

void TDBMemo::keyPressEvent(QKeyEvent* event)
{
    if (escapePressed(event))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace velorin::widgets
