// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "WidgetForm.h"

#include "widgets/core/GuardedHandler.h"
#include "widgets/core/TFont.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace velorin::samples {

// The Qt::Window flag makes the form a separate top-level window even when it has a parent.
TFrmWidgets::TFrmWidgets(widgets::WidgetFormHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), RzFormShape1(new widgets::TRzFormShape(this)),
      RzColorPicker1(new widgets::TRzColorPicker(this)), RzBorder1(new QPushButton(this)),
      RzCalendar1(new widgets::TRzCalendar(this)), RzTimePicker1(new widgets::TRzTimePicker(this))
{
    setObjectName(QStringLiteral("FrmWidgets"));
    setWindowTitle(QStringLiteral("Widgets"));
    setFont(widgets::designFont(QStringLiteral("MS Sans Serif"), 11));
    // A fixed size keeps the hand-placed panels and the close area lined up with the shape
    // picture.
    setFixedSize(628, 355);
    // The window frees itself once it is closed; its opener keeps only a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);

    // rect() is already 628x355 here because setFixedSize came first, so the shape covers the
    // whole window.
    RzFormShape1->setGeometry(rect());
    RzFormShape1->setPicture(QImage(QStringLiteral(":/samples/widgets.png")));

    RzColorPicker1->setObjectName(QStringLiteral("RzColorPicker1"));
    RzColorPicker1->setGeometry(224, 76, 152, 249);

    // A hot area over the close box painted in the picture: it draws nothing itself.
    RzBorder1->setObjectName(QStringLiteral("RzBorder1"));
    // The close area runs from x 584 to 609, leaving 19 pixels to the right within the 628-pixel
    // width.
    RzBorder1->setGeometry(584, 8, 25, 25);
    RzBorder1->setFlat(true);
    RzBorder1->setFocusPolicy(Qt::TabFocus);
    RzBorder1->setCursor(Qt::ArrowCursor);
    RzBorder1->setAccessibleName(tr("Close"));
    RzBorder1->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"
                                            "QPushButton:focus { border: 1px dotted white; }"));
    // A click calls close(), which runs closeEvent and so FormClose.
    connect(RzBorder1, &QPushButton::clicked, this, widgets::guarded(this, &TFrmWidgets::RzBorder1Click));

    RzCalendar1->setObjectName(QStringLiteral("RzCalendar1"));
    RzCalendar1->setGeometry(20, 76, 147, 159);
    // Full day names do not fit in the panel's width.
    RzCalendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    // Each request starts with no days set, so only the bits RzCalendar1GetBoldDays sets are shown
    // in bold.
    RzCalendar1->setBoldDaysHandler([this](int year, int month) {
        quint32 days = 0;
        RzCalendar1GetBoldDays(RzCalendar1, year, month, days);
        return days;
    });

    RzTimePicker1->setObjectName(QStringLiteral("RzTimePicker1"));
    RzTimePicker1->setGeometry(436, 76, 156, 190);

    setTabOrder(RzCalendar1, RzTimePicker1);

    // Centres the window on the primary screen's free area, using the fixed size already set. With
    // no primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFrmWidgets::RzCalendar1GetBoldDays(QObject* Sender, int Year, int Month, quint32& Days)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Year);
    // Odd months, such as January (1) or March (3), mark days 9, 12, 21 and 26. Even months mark
    // days 5, 6, 15 and 25, so day 9 sets bit 8.
    if (Month % 2 == 1)
        Days = widgets::TRzCalendar::daysToBits({9, 12, 21, 26});
    else
        Days = widgets::TRzCalendar::daysToBits({5, 6, 15, 25});
}

void TFrmWidgets::RzBorder1Click()
{
    close();
}

void TFrmWidgets::closeEvent(QCloseEvent* event)
{
    // Every close event, whatever its source, passes through FormClose.
    FormClose(event);
}

void TFrmWidgets::FormClose(QCloseEvent* event)
{
    // The flag makes sure the host is told only once, however many close events arrive.
    if (!m_hostTold) {
        m_hostTold = true;
        m_host.WidgetFormClosed();
    }
    // With this attribute set and the event accepted, Qt deletes the window after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

} // namespace velorin::samples
