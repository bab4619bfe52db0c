// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzCalendar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QTextCharFormat>

namespace velorin::widgets {

TRzCalendar::TRzCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setNavigationBarVisible(true);

    // Qt's default minimum cell width leaves no room for a seventh column in a small
    // calendar: the cells may be as narrow as their text.
    if (auto* view = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        // Rows likewise, so a short calendar can fit six weeks.
        view->horizontalHeader()->setMinimumSectionSize(0);
        view->verticalHeader()->setMinimumSectionSize(0);
    }
    // The month menu's arrow mark would cut the month name short.
    if (auto* month = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")))
        month->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    if (auto* bar = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        if (auto* row = bar->layout()) {
            // No margins or spacing, so the arrows, month and year share the width exactly as
            // fitToSize divides it.
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
        }
    }

    // The buttons' row goes under the days, in the calendar's own column.
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        // Built only when the calendar's layout is a box layout; otherwise both buttons stay null,
        // todayButton() and clearButton() return nullptr and setClearButtonVisible does nothing.
        auto* buttons = new QWidget(this);
        buttons->setObjectName(QStringLiteral("buttonRow"));
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(2, 0, 2, 1);
        row->setSpacing(4);
        m_today = new QToolButton(buttons);
        m_today->setObjectName(QStringLiteral("btnToday"));
        m_today->setText(tr("Today"));
        m_clear = new QToolButton(buttons);
        m_clear->setObjectName(QStringLiteral("btnClear"));
        m_clear->setText(tr("Clear"));
        // Hidden until setClearButtonVisible(true).
        m_clear->hide();
        for (QToolButton* b : {m_today.data(), m_clear.data()}) {
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::TabFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            row->addWidget(b);
        }
        column->addWidget(buttons);
        connect(m_today, &QToolButton::clicked, this, [this] {
            setSelectedDate(QDate::currentDate());
            // Also turns the shown page to the current month.
            showToday();
        });
        // A month calendar always has a selected day; clearing returns it to today's.
        connect(m_clear, &QToolButton::clicked, this, [this] { setSelectedDate(QDate::currentDate()); });
    }
    // Bold days cover the months around the shown page, so every page turn asks the handler again.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { refreshBoldDays(); });
    // Fits the initial width; later sizes and fonts come through resizeEvent and changeEvent.
    fitToSize();
}

void TRzCalendar::resizeEvent(QResizeEvent* event)
{
    QCalendarWidget::resizeEvent(event);
    fitToSize();
}

void TRzCalendar::changeEvent(QEvent* event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToSize();
}

void TRzCalendar::fitToSize()
{
    // Narrow arrows, the year as wide as four digits and the month name in all the rest.
    const int arrowWidth = 16;
    QFont bold = font();
    bold.setBold(true);
    for (const char* arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        if (auto* b = findChild<QToolButton*>(QLatin1String(arrow)))
            b->setFixedWidth(arrowWidth);
    }
    auto* month = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    if (month && year) {
        month->setFont(bold);
        year->setFont(bold);
        // The year fits "0000" in bold plus 6 pixels; the month takes the rest, never below 0. At
        // width 147 with yearWidth 34, the month gets 147 - 32 - 34 = 81.
        const int yearWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("0000")) + 6;
        year->setFixedWidth(yearWidth);
        month->setFixedWidth(qMax(0, width() - 2 * arrowWidth - yearWidth));
    }

    // Day headings as short names when every one of them fits its column, else as letters.
    const int column = (width() - 4) / 7;
    const QFontMetrics fm(font());
    bool shortFits = true;
    for (int day = 1; day <= 7 && shortFits; ++day)
        shortFits = fm.horizontalAdvance(locale().dayName(day, QLocale::ShortFormat)) <= column - 4;
    const auto format = shortFits ? QCalendarWidget::ShortDayNames : QCalendarWidget::SingleLetterDayNames;
    // Set only on change, since fitToSize runs on every resize.
    if (horizontalHeaderFormat() != format)
        setHorizontalHeaderFormat(format);
}

void TRzCalendar::setClearButtonVisible(bool visible)
{
    if (m_clear)
        m_clear->setVisible(visible);
}

void TRzCalendar::setBoldDaysHandler(BoldDaysHandler handler)
{
    m_handler = std::move(handler);
    refreshBoldDays();
}

// For example {1, 3, 31} gives 0x80000005; 0 and 32 are skipped and a repeated day sets the same
// bit.
quint32 TRzCalendar::daysToBits(const QList<int>& days)
{
    quint32 mask = 0;
    for (const int d : days) {
        if (d >= 1 && d <= 31)
            mask |= quint32(1) << (d - 1);
    }
    return mask;
}

bool TRzCalendar::isBold(QDate date) const
{
    // Reads the weight stored in the day's text format, so it also holds for any bold format set
    // on that date outside refreshBoldDays.
    return dateTextFormat(date).fontWeight() >= QFont::Bold;
}

void TRzCalendar::refreshBoldDays()
{
    // Resets only the dates this method bolded before, so days missing from the new masks lose
    // their weight while other formats stay.
    for (const QDate& d : std::as_const(m_boldDates))
        setDateTextFormat(d, QTextCharFormat());
    m_boldDates.clear();
    // Without a handler every earlier bold day is cleared and none is marked.
    if (!m_handler)
        return;

    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Offsets -1 to 1 give the previous, shown and next month; addMonths crosses years, so
    // January's page asks for December of the year before.
    const QDate first(yearShown(), monthShown(), 1);
    for (int offset = -1; offset <= 1; ++offset) {
        const QDate month = first.addMonths(offset);
        const quint32 mask = m_handler(month.year(), month.month());
        // Bits past the month's last day are ignored, such as bits 28 and 29 for February in a
        // common year.
        for (int day = 1; day <= month.daysInMonth(); ++day) {
            if (mask & (quint32(1) << (day - 1))) {
                const QDate date(month.year(), month.month(), day);
                setDateTextFormat(date, bold);
                m_boldDates.append(date);
            }
        }
    }
}

} // namespace velorin::widgets
