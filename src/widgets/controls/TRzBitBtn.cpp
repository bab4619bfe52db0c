// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzBitBtn.h"

#include <QEnterEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace velorin::widgets {

namespace {

// Advance of the widest of the lines split at '\n'; for text without a break it is the text's own
// width.
int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

} // namespace

TRzBitBtn::TRzBitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void TRzBitBtn::setHotTrack(bool on)
{
    m_hotTrack = on;
    // Flat only while tracking and the mouse is outside, so turning tracking on under the mouse
    // keeps the raised look until leaveEvent.
    setFlat(on && !underMouse());
}

QStyleOptionButton TRzBitBtn::styleOption() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return option;
}

QRect TRzBitBtn::labelRect() const
{
    const QStyleOptionButton option = styleOption();
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

int TRzBitBtn::iconWidth() const
{
    // Icon width plus the kIconSpacing gap, or 0 without an icon, so a caption alone centres in
    // the full room.
    return icon().isNull() ? 0 : iconSize().width() + kIconSpacing;
}

QString TRzBitBtn::shownCaption() const
{
    const QString caption = text();
    const QFontMetrics fm(font());
    const QRect room = labelRect();
    const int width = room.width() - iconWidth();
    // Stays on one line when it fits beside the icon, or when the room is lower than two text
    // lines and a second line could not show.
    if (fm.horizontalAdvance(caption) <= width || 2 * fm.height() > room.height())
        return caption;
    // The break that leaves the longer line shortest, if that line fits.
    QString best;
    // One past the width, so only a break whose longer line fits is taken; if none fits, best
    // stays empty and the caption is returned unbroken.
    int bestWidth = width + 1;
    for (qsizetype i = caption.indexOf(QLatin1Char(' ')); i >= 0;
         i = caption.indexOf(QLatin1Char(' '), i + 1)) {
        const QString broken = caption.left(i) + QLatin1Char('\n') + caption.mid(i + 1);
        const int needed = widestLine(fm, broken);
        // Strict comparison: on equal widths the earlier blank wins. For "Save all files" the
        // breaks "Save"/"all files" and "Save all"/"files" are compared by their wider line.
        if (needed < bestWidth) {
            best = broken;
            bestWidth = needed;
        }
    }
    return best.isEmpty() ? caption : best;
}

void TRzBitBtn::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // The bevel and focus frame as the style draws them; the icon and the caption laid out here,
    // so that a long caption can take two lines beside the icon.
    QStylePainter painter(this);
    QStyleOptionButton option = styleOption();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect room = labelRect();
    // A pressed or checked button shifts its contents by the style's shift metrics, as the style's
    // own push button drawing does.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        room.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const QString caption = shownCaption();
    const int textWidth = caption.isEmpty() ? 0 : widestLine(fontMetrics(), caption);
    // Icon and caption are centred as one block: with a room 100 wide starting at x 4, an 18-pixel
    // icon and a 40-pixel caption, left = 4 + (100 - 58) / 2 = 25.
    const int left = room.left() + (room.width() - iconWidth() - textWidth) / 2;
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const QIcon::Mode mode = !isEnabled()   ? QIcon::Disabled
                                 : underMouse() ? QIcon::Active
                                                : QIcon::Normal;
        icon().paint(&painter, QRect(QPoint(left, room.top() + (room.height() - size.height()) / 2), size),
                     Qt::AlignCenter, mode, isChecked() ? QIcon::On : QIcon::Off);
    }
    if (!caption.isEmpty())
        style()->drawItemText(&painter, QRect(left + iconWidth(), room.top(), textWidth, room.height()),
                              Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                              QPalette::ButtonText);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the QStyleOption part of the button option, such as state, palette and rect,
        // into the focus option.
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void TRzBitBtn::enterEvent(QEnterEvent* event)
{
    if (m_hotTrack)
        setFlat(false);
    QPushButton::enterEvent(event);
}

void TRzBitBtn::leaveEvent(QEvent* event)
{
    if (m_hotTrack)
        setFlat(true);
    QPushButton::leaveEvent(event);
}

} // namespace velorin::widgets
