// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzLabel.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velorin::widgets {

TRzLabel::TRzLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

void TRzLabel::setRaised(bool on)
{
    m_raised = on;
    update();
}

void TRzLabel::setHotTracking(bool on)
{
    m_hotTracking = on;
    // Tab focus lets keyPressEvent receive Enter and Space. Turning hot tracking off also clears
    // any highlight left by the pointer.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!on)
        setHot(false);
}

QColor TRzLabel::currentColor() const
{
    return palette().color(m_hot ? QPalette::Highlight : QPalette::WindowText);
}

void TRzLabel::setHot(bool hot)
{
    if (m_hot == hot)
        return;
    m_hot = hot;
    update();
}

void TRzLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (m_hotTracking)
        setHot(true);
}

void TRzLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    // Leaving clears the highlight whether or not hot tracking is on. This does nothing when the
    // label is not hot, since setHot ignores an unchanged value.
    setHot(false);
}

void TRzLabel::mousePressEvent(QMouseEvent* event)
{
    // Only a left press with hot tracking on arms a click. Any other press disarms it.
    m_pressed = m_hotTracking && event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TRzLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs an armed press and a left release inside the label, so dragging off the label
    // before releasing cancels it.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        Q_EMIT clicked();
}

void TRzLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // With hot tracking on, these keys emit clicked and are not passed on to QLabel.
    if (m_hotTracking && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TRzLabel::paintEvent(QPaintEvent* event)
{
    if (m_raised) {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Light));
        // The light copy is drawn first, one pixel up and left, so the text painted afterwards
        // covers all of it except its top-left fringe.
        painter.drawText(contentsRect().translated(-1, -1), int(alignment()), text());
    }
    if (m_hot) {
        // Draws the text itself so the highlight needs no change of the palette, which
        // would also reach any child that inherits it.
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(currentColor());
        painter.drawText(contentsRect(), int(alignment()), text());
        // Returning keeps QLabel from drawing the text a second time in its normal colour.
        return;
    }
    QLabel::paintEvent(event);
}

} // namespace velorin::widgets
