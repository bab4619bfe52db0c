// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "THeaderPanel.h"

#include "TColor.h"
#include "TFont.h"

#include <QLinearGradient>
#include <QPainter>

namespace velorin::widgets {

// The constructor fixes the height, font, caption placement and colours; only setGradient can
// change the two gradient ends later, and nothing in this class changes the border colour after
// this.
THeaderPanel::THeaderPanel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent), m_from(vclColor(11855600)), m_to(vclColor(9229030)),
      m_border(vclColor(10524310))
{
    setObjectName(QStringLiteral("pnlHeader"));
    setFixedHeight(35);
    setFont(designFont(QStringLiteral("Verdana"), 21, true));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIndent(4);
    setWordWrap(false);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, vclColor(9856100));
    // QLabel draws its caption in the palette's WindowText colour.
    setPalette(p);
}

void THeaderPanel::setGradient(const QColor& from, const QColor& to)
{
    m_from = from;
    m_to = to;
    // Schedules a repaint so the new ends show at once.
    update();
}

void THeaderPanel::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in its own block so it is gone before QLabel::paintEvent opens one on
        // the same widget.
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        gradient.setColorAt(0, m_from);
        gradient.setColorAt(1, m_to);
        painter.fillRect(rect(), gradient);
        painter.setPen(m_border);
        // The rule lies on the last pixel row, y = 34 for the fixed height of 35.
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
    // The caption is drawn last, over the gradient.
    QLabel::paintEvent(event);
}

} // namespace velorin::widgets
