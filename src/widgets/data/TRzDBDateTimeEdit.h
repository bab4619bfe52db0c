// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TDBControl.h"

#include <QDateEdit>

namespace velorin::widgets {

// A date box bound to a date-time field of a data source's current record, with a calendar
// that drops down from its button. It shows the field's date (blank for an empty field) in
// the locale's short date format and takes input only while the table is in edit or insert
// state; a date typed or picked reaches the field, as a date without time of day, by the
// rule of TDBControl.
class TRzDBDateTimeEdit : public QDateEdit, public TDBControl
{
    Q_OBJECT
public:
    explicit TRzDBDateTimeEdit(QWidget* parent = nullptr);

    // True while the box shows an empty field.
    bool isBlank() const { return date() == minimumDate(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showValue(const db::Field* field) override;
    void writeValue(db::Field& field) override;
    void setInputReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void selectText() override { selectAll(); }

private:
    void showTodayWhenBlank();
};

} // namespace velorin::widgets
