// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzMarqueeStatus.h"

#include <QPainter>

namespace velorin::widgets {

// The accessible name carries the full text because the painted text moves; the offset starts at
// 0, so the text first shows at the left edge and only later enters from the right.
TRzMarqueeStatus::TRzMarqueeStatus(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setAccessibleName(text);
    m_timer.setInterval(kStepInterval);
    connect(&m_timer, &QTimer::timeout, this, &TRzMarqueeStatus::step);
    m_timer.start();
}

QSize TRzMarqueeStatus::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_text), fontMetrics().height());
}

void TRzMarqueeStatus::step()
{
    --m_offset;
    // The reset happens once the right end has passed the left edge: for text 120 pixels wide, the
    // offset falls to -120 and then jumps to the widget's width.
    if (m_offset + fontMetrics().horizontalAdvance(m_text) <= 0)
        m_offset = width();
    update();
}

void TRzMarqueeStatus::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    // The rectangle starts at m_offset and is one pixel wider than the text; whatever falls
    // outside the widget is not drawn.
    painter.drawText(QRect(m_offset, 0, fontMetrics().horizontalAdvance(m_text) + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace velorin::widgets
