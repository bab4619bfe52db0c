// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzBalloonHints.h"

#include "TColor.h"
#include "TFont.h"

#include <QApplication>
#include <QToolTip>

namespace velorin::widgets {

TRzBalloonHints::TRzBalloonHints() : QProxyStyle() {}

void TRzBalloonHints::install()
{
    // If the application style is already this proxy, it returns before touching the style,
    // palette or font.
    if (qobject_cast<TRzBalloonHints*>(QApplication::style()))
        return;
    // A QProxyStyle built with no base style wraps the application's default style, so only what
    // this class overrides differs.
    QApplication::setStyle(new TRzBalloonHints); // the application takes ownership
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, vclColor(11855600));
    palette.setColor(QPalette::ToolTipText, vclColor(7879740));
    palette.setColor(QPalette::Window, vclColor(11855600));
    palette.setColor(QPalette::WindowText, vclColor(7879740));
    // The Window roles are set as well as the ToolTip ones, for styles that paint the hint with
    // those.
    QToolTip::setPalette(palette);
    QToolTip::setFont(designFont(QStringLiteral("Verdana"), 11));
}

int TRzBalloonHints::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return 500;
    // Every other hint goes to the wrapped style.
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace velorin::widgets
