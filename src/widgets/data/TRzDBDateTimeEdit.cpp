// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzDBDateTimeEdit.h"

#include "db/Field.h"
#include "runtime/StrToDate.h"
#include "widgets/core/GuardedHandler.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace velorin::widgets {

namespace {

// The lowest date the box accepts stands for an empty field and is drawn blank.
const QDate blankDate(1752, 9, 14);

} // namespace

TRzDBDateTimeEdit::TRzDBDateTimeEdit(QWidget* parent) : QDateEdit(parent), TDBControl(this)
{
    setCalendarPopup(true);
    setMinimumDate(blankDate);
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(shortDatePicture(locale()));
    setDate(blankDate);
    connect(this, &QDateEdit::dateChanged, this, guarded([this] { valueChanged(); }));
    showField();
}

void TRzDBDateTimeEdit::showValue(const db::Field* f)
{
    const QDate shown = f && !f->isNull() ? f->asDateTime().date() : QDate();
    setDate(shown.isValid() ? shown : blankDate);
}

void TRzDBDateTimeEdit::writeValue(db::Field& f)
{
    const QDate value = date();
    if (value == blankDate || !value.isValid())
        f.clear();
    else
        f.setAsString(value.toString(Qt::ISODate));
}

void TRzDBDateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    // A read-only box keeps its calendar closed.
    if (isReadOnly()) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
    showTodayWhenBlank();
}

void TRzDBDateTimeEdit::showTodayWhenBlank()
{
    // A blank box opens its calendar on the current month, not on the blank stand-in date.
    if (isBlank() && calendarWidget() && calendarWidget()->isVisible()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

void TRzDBDateTimeEdit::keyPressEvent(QKeyEvent* event)
{
    if (escapePressed(event))
        return;
    if (isReadOnly() && (event->key() == Qt::Key_F4 ||
                         (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)))) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
    showTodayWhenBlank();
}

void TRzDBDateTimeEdit::focusOutEvent(QFocusEvent* event)
{
    QDateEdit::focusOutEvent(event);
    focusLeft(event->reason());
}

void TRzDBDateTimeEdit::changeEvent(QEvent* event)
{
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange)
        setDisplayFormat(shortDatePicture(locale()));
}

} // namespace velorin::widgets
