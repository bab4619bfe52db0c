// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzSeparator.h"

#include <QLinearGradient>
#include <QPainter>

namespace velorin::widgets {

TRzSeparator::TRzSeparator(QWidget* parent) : QWidget(parent), m_highlight(Qt::white)
{
    // The rule is a fixed 2 pixels tall; its width follows the layout.
    setFixedHeight(2);
    setFocusPolicy(Qt::NoFocus);
}

void TRzSeparator::setHighlightColor(const QColor& color)
{
    m_highlight = color;
    update();
}

void TRzSeparator::setGradient(bool on)
{
    m_gradient = on;
    update();
}

void TRzSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_gradient) {
        // The fade runs left to right, from the highlight colour to the palette's window colour,
        // so the right end blends into the background.
        QLinearGradient fade(rect().topLeft(), rect().topRight());
        fade.setColorAt(0, m_highlight);
        fade.setColorAt(1, palette().color(QPalette::Window));
        painter.fillRect(rect(), fade);
    } else {
        // Without the gradient, the whole rule is the plain highlight colour.
        painter.fillRect(rect(), m_highlight);
    }
}

} // namespace velorin::widgets
