// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TDBControl.h"

#include <QLineEdit>

namespace velorin::widgets {

// An edit box showing one field of its data source's current record. It takes input only
// while it is bound, not read-only, and the table is in edit or insert state; its text
// reaches the field by the rule of TDBControl.
class TDBEdit : public QLineEdit, public TDBControl
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showValue(const db::Field* field) override;
    void writeValue(db::Field& field) override;
    void setInputReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void selectText() override { selectAll(); }
};

} // namespace velorin::widgets
