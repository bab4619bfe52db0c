// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzFormShape.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVector>
#include <QWindow>

namespace velorin::widgets {

// A child of the form: it removes the form's frame, watches its events, covers its whole area and
// is lowered below its other children.
TRzFormShape::TRzFormShape(QWidget* form) : QWidget(form), m_form(form)
{
    setObjectName(QStringLiteral("RzFormShape1"));
    m_form->setWindowFlags(m_form->windowFlags() | Qt::FramelessWindowHint);
    m_form->installEventFilter(this);
    setGeometry(m_form->rect());
    lower();
}

void TRzFormShape::setPicture(const QImage& picture)
{
    m_picture = picture;
    // The bottom-left pixel's colour is the transparent key, so every pixel of that colour is cut
    // out. A null picture gives key 0 and an empty region.
    m_transparent = picture.isNull() ? 0 : picture.pixel(0, picture.height() - 1);
    m_region = regionFromPicture(picture, m_transparent);

    m_drawn = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb clear = qRgba(0, 0, 0, 0);
    for (int y = 0; y < m_drawn.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_drawn.scanLine(y));
        for (int x = 0; x < m_drawn.width(); ++x) {
            // Alpha is forced to 0xFF on both sides, so only RGB decides; matching pixels become
            // fully transparent in the drawn copy.
            if ((line[x] | 0xFF000000u) == (m_transparent | 0xFF000000u))
                line[x] = clear;
        }
    }
    // Before the form is first shown, eventFilter applies the mask on its Show event instead.
    if (m_shown)
        m_form->setMask(m_region);
    update();
}

QRegion TRzFormShape::regionFromPicture(const QImage& picture, QRgb transparent)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = transparent | 0xFF000000u;
    QVector<QRect> runs;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x = 0;
        // Each row becomes runs of non-key pixels: key pixels are skipped, then the run is
        // extended. A row K K A A K A gives rectangles at x 2 width 2 and x 5 width 1.
        while (x < img.width()) {
            while (x < img.width() && (line[x] | 0xFF000000u) == key)
                ++x;
            const int start = x;
            while (x < img.width() && (line[x] | 0xFF000000u) != key)
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    // Rows of one pixel with runs in x order are already in the banded order setRects wants.
    QRegion region;
    // All-key pictures leave the region empty, and mousePressEvent then ignores every click.
    if (!runs.isEmpty())
        region.setRects(runs.constData(), int(runs.size()));
    return region;
}

bool TRzFormShape::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form) {
        if (event->type() == QEvent::Resize) {
            // Keeps this widget covering the form; the mask itself is not rescaled.
            setGeometry(m_form->rect());
        } else if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            if (!m_picture.isNull())
                m_form->setMask(m_region);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TRzFormShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_drawn);
}

void TRzFormShape::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Other buttons and clicks on cut-out pixels are ignored, so they go on to the form.
    if (event->button() != Qt::LeftButton || !m_region.contains(at)) {
        event->ignore();
        return;
    }
    event->accept();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The window manager moves the window where it can; without one, follow the mouse.
    QWindow* handle = m_form->windowHandle();
    // Hands the move to the window system; without a handle, or when that fails, the form follows
    // the mouse here.
    if (handle && handle->startSystemMove())
        return;
    m_dragging = true;
    // Offset of the pointer from the form's position, so the form moves without jumping: a press
    // at (300, 200) on a form at (250, 180) keeps (50, 20).
    m_grab = event->globalPosition().toPoint() - m_form->pos();
}

void TRzFormShape::mouseMoveEvent(QMouseEvent* event)
{
    // Moves only while the left button stays down.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        m_form->move(event->globalPosition().toPoint() - m_grab);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TRzFormShape::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace velorin::widgets
