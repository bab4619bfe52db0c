// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TDBMemo.h"

#include "db/Field.h"
#include "widgets/core/GuardedHandler.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>
#include <limits>

namespace velorin::widgets {

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), TDBControl(this)
{
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPlainTextEdit::textChanged, this, guarded([this] { valueChanged(); }));
    // A slice per turn of the event loop, so that the window answers meanwhile.
    m_takeIn.setInterval(0);
    connect(&m_takeIn, &QTimer::timeout, this, guarded(this, &TDBMemo::takeInSlice));
    showField();
}

void TDBMemo::setWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

QString TDBMemo::shownLines(const QString& text, qsizetype& from, qsizetype atLeast)
{
    QString shown;
    // The breaks add a character in every kLongestShownLine / 2 at most.
    shown.reserve(std::min(text.size() - from, atLeast) * (kLongestShownLine / 2 + 1) /
                      (kLongestShownLine / 2) +
                  kLongestShownLine + 1);
    while (from < text.size() && shown.size() < atLeast) {
        // Only as far as one shown line can reach: a text of one long line is not searched
        // to its end for each line.
        const QStringView ahead = QStringView(text).mid(from, kLongestShownLine + 1);
        const qsizetype newline = ahead.indexOf(QLatin1Char('\n'));
        if (newline >= 0 || ahead.size() <= kLongestShownLine) {
            const qsizetype length = newline >= 0 ? newline + 1 : ahead.size();
            shown += ahead.left(length);
            from += length;
            continue;
        }
        // At the line's last blank, kept at the end of it; without one in the line's second
        // half, at its end, never inside a surrogate pair.
        qsizetype cut = kLongestShownLine;
        const qsizetype blank = ahead.left(kLongestShownLine).lastIndexOf(QLatin1Char(' '));
        if (blank >= kLongestShownLine / 2)
            cut = blank + 1;
        else if (ahead.at(cut).isLowSurrogate())
            --cut;
        shown += ahead.left(cut);
        shown += QLatin1Char('\n');
        from += cut;
    }
    return shown;
}

QString TDBMemo::withLongLinesBroken(const QString& text)
{
    qsizetype from = 0;
    return shownLines(text, from, std::numeric_limits<qsizetype>::max());
}

void TDBMemo::showValue(const db::Field* f)
{
    const QString value = f ? fieldText(*f) : QString();
    if (takesInput()) {
        // What is typed reaches the field as it stands: the value whole, no breaks of our own.
        m_takeIn.stop();
        m_shownValue.reset();
        if (value != toPlainText())
            setPlainText(value);
        return;
    }
    if (m_shownValue && *m_shownValue == value)
        return;
    m_takeIn.stop();
    m_shownValue = value;
    m_rest = 0;
    setPlainText(shownLines(value, m_rest, kFirstSlice));
    if (isTakingIn())
        m_takeIn.start();
}

bool TDBMemo::isTakingIn() const
{
    return m_shownValue && m_rest < m_shownValue->size();
}

void TDBMemo::takeInSlice()
{
    if (!isTakingIn()) {
        m_takeIn.stop();
        return;
    }
    const QString slice = shownLines(*m_shownValue, m_rest, kSlice);
    // Shown text is no edit to undo.
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor atEnd(document());
    atEnd.movePosition(QTextCursor::End);
    atEnd.insertText(slice);
    document()->setUndoRedoEnabled(undo);
    if (!isTakingIn())
        m_takeIn.stop();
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
