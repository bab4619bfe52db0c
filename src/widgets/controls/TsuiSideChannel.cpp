// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TsuiSideChannel.h"

#include "widgets/core/TColor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace velorin::widgets {
namespace {

// A drawing pin in white for the blue caption band. Released, it lies on its side with the
// needle to the left; pressed, it stands upright with the needle pushed in.
QPixmap pinPicture(bool pressed)
{
    // 16x14, the icon size the pin button is given below.
    QPixmap picture(16, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(Qt::white);
    if (pressed) {
        painter.drawRoundedRect(QRectF(4.5, 0.5, 7, 6), 1.5, 1.5); // head
        painter.drawRect(QRectF(2.5, 6.5, 11, 1.5));               // collar
        painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(8, 8), QPointF(8, 14)); // needle
    } else {
        painter.drawRoundedRect(QRectF(9.5, 3.5, 6, 7), 1.5, 1.5); // head
        painter.drawRect(QRectF(7.5, 1.5, 1.5, 11));               // collar
        painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(0, 7), QPointF(7.5, 7)); // needle
    }
    return picture;
}

} // namespace

// The panel starts closed; mouse tracking makes mouseMoveEvent arrive without a pressed button, so
// moving over the bar can open it.
TsuiSideChannel::TsuiSideChannel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("suiSideChannel1"));
    setMouseTracking(true);
    setFixedWidth(ClosedWidth);
    // Default pointer source and activity test, replaceable through setPointerSource and
    // setActiveTest.
    m_pointer = [] { return QCursor::pos(); };
    m_isActive = [this] {
        return window()->isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive;
    };

    m_pin = new QToolButton(this);
    m_pin->setObjectName(QStringLiteral("pinButton"));
    m_pin->setAccessibleName(tr("Pin"));
    m_pin->setCheckable(true);
    m_pin->setAutoRaise(true);
    m_pin->setFixedSize(20, 16);
    QIcon pin;
    pin.addPixmap(pinPicture(false), QIcon::Normal, QIcon::Off);
    pin.addPixmap(pinPicture(true), QIcon::Normal, QIcon::On);
    m_pin->setIcon(pin);
    m_pin->setIconSize(QSize(16, 14));
    m_pin->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Pressed, the button sinks into a darker blue so the white pin keeps its contrast.
    m_pin->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid transparent; background: transparent; }"
                       "QToolButton:hover { border-color: #8ea6d8; }"
                       "QToolButton:checked { background: #0f2352; border-color: #0a1838 #8ea6d8 "
                       "#8ea6d8 #0a1838; }"));
    // Hidden while closed; openPanel shows it once the panel is fully open.
    m_pin->hide();
    // Pinning stops the close check; unpinning restarts it, so an unpinned panel closes within
    // CheckInterval once the pointer is outside.
    connect(m_pin, &QToolButton::toggled, this, [this](bool pinned) {
        if (pinned)
            m_timer.stop();
        else
            m_timer.start();
    });

    // Not started here; openPanel starts it.
    m_timer.setInterval(CheckInterval);
    connect(&m_timer, &QTimer::timeout, this, &TsuiSideChannel::checkPointer);
}

bool TsuiSideChannel::isPinned() const
{
    return m_pin->isChecked();
}

void TsuiSideChannel::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    pointerOver();
}

void TsuiSideChannel::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    pointerOver();
}

void TsuiSideChannel::pointerOver()
{
    // Opens only from the fully closed width and never during a slide.
    if (width() == ClosedWidth && !m_moving && m_isActive())
        openPanel();
}

// repaint() paints at once, so each step of the slide shows even though the loop does not return
// to the event loop.
void TsuiSideChannel::setPanelWidth(int w)
{
    setFixedWidth(w);
    Q_EMIT widthChanged(w);
    repaint();
}

// Widths from 10 go 25, 40, ..., 175 (190 would pass 188), then exactly 188.
void TsuiSideChannel::openPanel()
{
    if (m_moving || width() == OpenWidth)
        return;
    // While m_moving is set, pointerOver, checkPointer and nested open or close calls do nothing
    // and isOpen() is false.
    m_moving = true;
    int w = width();
    while (w + Step < OpenWidth) {
        w += Step;
        setPanelWidth(w);
    }
    setPanelWidth(OpenWidth);
    m_moving = false;
    // The pin appears only at full width; a pinned panel gets no close check.
    m_pin->show();
    if (!isPinned())
        m_timer.start();
}

void TsuiSideChannel::closePanel()
{
    if (m_moving || width() == ClosedWidth)
        return;
    // Stopped first so no check runs during or after the close.
    m_timer.stop();
    m_moving = true;
    int w = width();
    // From 188 the widths go 173, 158, ..., 23 (8 would be below 10), then exactly 10.
    while (w - Step > ClosedWidth) {
        w -= Step;
        setPanelWidth(w);
    }
    setPanelWidth(ClosedWidth);
    m_moving = false;
    m_pin->hide();
}

void TsuiSideChannel::checkPointer()
{
    if (m_moving)
        return;
    // The panel's own rectangle in global coordinates, matching the global pointer position.
    const QRect global(mapToGlobal(QPoint(0, 0)), size());
    // A pointer inside leaves the panel open and the timer keeps checking.
    if (!global.contains(m_pointer()))
        closePanel();
}

void TsuiSideChannel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Keeps the pin 2 pixels from the top and right edges at every step of the slide.
    m_pin->move(width() - m_pin->width() - 2, 2);
}

void TsuiSideChannel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Any width above ClosedWidth, mid-slide widths included, paints the open look.
    if (width() <= ClosedWidth) {
        // The bar's colour, given as a stored colour number.
        painter.fillRect(rect(), vclColor(15263976));
    } else {
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRect(0, 0, width(), 20), QColor(0x1F, 0x3A, 0x7A)); // deep blue caption band
    }
    painter.setPen(Qt::black);
    // Shrunk by one so the 1-pixel border's right and bottom lines fall inside the panel.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace velorin::widgets
