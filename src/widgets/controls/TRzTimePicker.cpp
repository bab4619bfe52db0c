// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzTimePicker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace velorin::widgets {

namespace {
// Height kept for the time box, and the gap around the face and the box and between them.
constexpr int kEditHeight = 22;
constexpr int kMargin = 4;
} // namespace

TRzTimePicker::TRzTimePicker(QWidget* parent) : QWidget(parent), m_time(0, 0), m_edit(new QTimeEdit(this))
{
    m_edit->setObjectName(QStringLiteral("edtTime"));
    m_edit->setDisplayFormat(QStringLiteral("hh:mm"));
    m_edit->setAccessibleName(tr("Time"));
    m_edit->setTime(m_time);
    setFocusProxy(m_edit);
    // The box's changes go through setTime. When setTime writes the same value back, it sees no
    // change and returns, so the two never loop.
    connect(m_edit, &QTimeEdit::timeChanged, this, [this](const QTime& t) { setTime(t); });
}

void TRzTimePicker::setTime(const QTime& time)
{
    // Seconds and milliseconds are dropped, so only the hour and minute count when checking for a
    // change.
    const QTime t(time.hour(), time.minute());
    if (!t.isValid() || t == m_time)
        return;
    m_time = t;
    m_edit->setTime(t);
    update();
    Q_EMIT timeChanged(t);
}

QRect TRzTimePicker::faceRect() const
{
    // The face is the largest square that fits the width and the height above the time box. For
    // example, a 200×250 picker gives min(192, 216) = 192, left edge at 4.
    const int side = qMax(0, qMin(width() - 2 * kMargin, height() - kEditHeight - 3 * kMargin));
    return QRect((width() - side) / 2, kMargin, side, side);
}

void TRzTimePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_edit->setGeometry(kMargin, height() - kEditHeight - kMargin, width() - 2 * kMargin, kEditHeight);
}

void TRzTimePicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = faceRect().adjusted(1, 1, -1, -1);
    const QPointF c = face.center();
    const qreal r = face.width() / 2;

    p.setPen(QPen(palette().color(QPalette::Dark), 2));
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(face);

    p.setPen(palette().color(QPalette::Text));
    QFont f = font();
    f.setPixelSize(qMax(8, int(r / 6)));
    p.setFont(f);
    for (int h = 1; h <= 12; ++h) {
        const qreal a = qDegreesToRadians(h * 30.0);
        // Angles run clockwise from twelve. Screen y grows downward, so x uses sin and y uses
        // minus cos. The numerals stand at 78% of the radius.
        const QPointF at(c.x() + std::sin(a) * r * 0.78, c.y() - std::cos(a) * r * 0.78);
        p.drawText(QRectF(at.x() - 10, at.y() - 8, 20, 16), Qt::AlignCenter, QString::number(h));
    }
    for (int m = 0; m < 60; ++m) {
        const qreal a = qDegreesToRadians(m * 6.0);
        // Every fifth minute mark starts further in, so the hour marks are twice as long.
        const qreal inner = m % 5 == 0 ? 0.9 : 0.95;
        p.drawLine(QPointF(c.x() + std::sin(a) * r * inner, c.y() - std::cos(a) * r * inner),
                   QPointF(c.x() + std::sin(a) * r * 0.99, c.y() - std::cos(a) * r * 0.99));
    }

    // The hour hand moves half a degree per minute. For example, 3:30 gives 90 + 15 = 105 degrees.
    const qreal hourAngle = qDegreesToRadians((m_time.hour() % 12) * 30.0 + m_time.minute() * 0.5);
    const qreal minuteAngle = qDegreesToRadians(m_time.minute() * 6.0);
    p.setPen(QPen(palette().color(QPalette::WindowText), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x() + std::sin(hourAngle) * r * 0.45, c.y() - std::cos(hourAngle) * r * 0.45));
    p.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x() + std::sin(minuteAngle) * r * 0.7, c.y() - std::cos(minuteAngle) * r * 0.7));
}

void TRzTimePicker::mousePressEvent(QMouseEvent* event)
{
    const QRectF face = faceRect();
    const QPointF d = event->position() - face.center();
    const qreal r = face.width() / 2;
    const qreal dist = std::hypot(d.x(), d.y());
    if (event->button() != Qt::LeftButton || r <= 0 || dist > r) {
        QWidget::mousePressEvent(event);
        return;
    }
    // atan2(x, −y) measures clockwise from twelve. A click straight right of the centre gives 90,
    // and one straight left gives −90, which becomes 270.
    qreal degrees = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
    if (degrees < 0)
        degrees += 360;
    // The inner 55% of the radius sets the hour and keeps the morning or afternoon half. For
    // example, 95 degrees rounds to 3, so 14:20 becomes 15:20.
    if (dist < r * 0.55) {
        const int hour12 = int(std::lround(degrees / 30.0)) % 12;
        setTime(QTime(hour12 + (m_time.hour() >= 12 ? 12 : 0), m_time.minute()));
    } else {
        // The outer ring rounds to the nearest five minutes. For example, 95 degrees gives 15
        // minutes, and 350 degrees rounds to 12, which wraps to 0 minutes.
        const int minute = (int(std::lround(degrees / 30.0)) % 12) * 5;
        setTime(QTime(m_time.hour(), minute));
    }
    // Focus moves to the time box, so typing can carry on from the clicked time.
    m_edit->setFocus(Qt::MouseFocusReason);
    event->accept();
}

} // namespace velorin::widgets
