// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "TDBControl.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <optional>

namespace velorin::widgets {

// A memo showing one whole field of its data source's current record, empty when there is
// none. It takes input only while it is bound, not read-only, and the table is in edit or
// insert state; its text reaches the field by the rule of TDBControl. Tab moves the focus.
//
// While it takes no input, a value of megabytes shows at once: the memo shows its start and
// takes in the rest a slice per turn of the event loop, and a line longer than
// kLongestShownLine characters shows broken at a blank near that length (Qt lays out a line
// whole, and builds a document of many lines slowly).
class TDBMemo : public QPlainTextEdit, public TDBControl
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);

    void setWordWrap(bool wrap);
    bool wordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }

    static constexpr qsizetype kLongestShownLine = 4096;
    // What the memo shows at once; the rest follows in slices of kSlice characters.
    static constexpr qsizetype kFirstSlice = 32 * 1024;
    static constexpr qsizetype kSlice = 256 * 1024;
    // The text with every line longer than kLongestShownLine broken as the memo shows it.
    static QString withLongLinesBroken(const QString& text);
    // Whether part of the value is still to be taken in.
    bool isTakingIn() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showValue(const db::Field* field) override;
    void writeValue(db::Field& field) override;
    void setInputReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void selectText() override { selectAll(); }

private:
    // Whole lines of the text as shown, from `from` on, at least `atLeast` characters of them
    // while there are; `from` moves past them.
    static QString shownLines(const QString& text, qsizetype& from, qsizetype atLeast);
    void takeInSlice();

    // The value shown while the memo takes no input, and where its part not yet taken in
    // begins.
    std::optional<QString> m_shownValue;
    qsizetype m_rest = 0;
    QTimer m_takeIn;
};

} // namespace velorin::widgets
