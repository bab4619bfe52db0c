// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QPointer>
#include <QToolButton>
#include <functional>

namespace velorin::widgets {

// A month calendar that asks its owner which days to draw in bold. The grid shows the
// fill days of the neighbouring months, so the calendar asks for the shown month and the
// month before and after it, and marks each day by the mask of its own month. A row of
// buttons under the days holds Today, which returns to the current date, and Clear, shown
// on request. Sized to fit a small designed box: all seven columns and the whole month
// name show in as little as 147 x 159 pixels.
class TRzCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    // Bit d - 1 of the returned mask marks day d of that month (1 to 12) in bold.
    using BoldDaysHandler = std::function<quint32(int year, int month)>;

    explicit TRzCalendar(QWidget* parent = nullptr);

    void setBoldDaysHandler(BoldDaysHandler handler);

    // The mask of the days given: bit d - 1 for each d from 1 to 31; other numbers are ignored.
    static quint32 daysToBits(const QList<int>& days);

    bool isBold(QDate date) const;
    QToolButton* todayButton() const { return m_today; }
    QToolButton* clearButton() const { return m_clear; }
    void setClearButtonVisible(bool visible);

    // Asks again for the bold days of the months in view.
    void refreshBoldDays();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToSize();

    BoldDaysHandler m_handler;
    QList<QDate> m_boldDates;
    QPointer<QToolButton> m_today;
    QPointer<QToolButton> m_clear;
};

} // namespace velorin::widgets
