// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorBox.h"

#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace velorin::widgets {

namespace {

// The widest a message box may grow before Qt wraps its text anywhere (QMessageBox's own
// limit), less room for the icon and the margins beside the text.
int roomForText(const QScreen* screen)
{
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    constexpr int iconAndMargins = 100;
    return boxLimit - iconAndMargins;
}

} // namespace

ErrorBox::ErrorBox(const QString& title, const QString& message, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, parent)
{
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    label->ensurePolished();
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    for (const QString& line : message.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The label's frame and margins come on top of its text.
    const int extra = label->width() - label->contentsRect().width() + 2 * label->margin();
    label->setMinimumWidth(std::min(widest + extra + 1, roomForText(screen())));
}

} // namespace velorin::widgets
