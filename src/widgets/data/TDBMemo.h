// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TDBControl.h"

#include <QPlainTextEdit>

namespace velorin::widgets {

// A memo showing one whole field of its data source's current record, empty when there is
// none. It takes input only while it is bound, not read-only, and the table is in edit or
// insert state; its text reaches the field by the rule of TDBControl. Tab moves the focus.
class TDBMemo : public QPlainTextEdit, public TDBControl
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);

    void setWordWrap(bool wrap);
    bool wordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showValue(const db::Field* field) override;
    void writeValue(db::Field& field) override;
    void setInputReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void selectText() override { selectAll(); }
};

} // namespace velorin::widgets
