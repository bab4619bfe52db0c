// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TRzClockStatus.h"

#include "runtime/FormatDateTime.h"
#include "widgets/core/TApplication.h"
#include "widgets/platform/Clock.h"

namespace velorin::widgets {

// Without a Clock service a fresh Clock is used; the timer starts and refresh runs once here, so
// the label has its text before the first tick.
TRzClockStatus::TRzClockStatus(const QString& format, QWidget* parent)
    : QLabel(parent), m_format(format), m_clock(TApplication::serviceOr<Clock>(std::make_shared<Clock>()))
{
    m_timer.setInterval(kRefreshInterval);
    connect(&m_timer, &QTimer::timeout, this, &TRzClockStatus::refresh);
    m_timer.start();
    refresh();
}

void TRzClockStatus::setFormat(const QString& format)
{
    m_format = format;
    refresh();
}

void TRzClockStatus::setClock(std::shared_ptr<const Clock> clock)
{
    m_clock = std::move(clock);
    refresh();
}

void TRzClockStatus::refresh()
{
    // Formatting uses the widget's locale; the text is set only when it differs, so a format
    // showing only minutes changes the label once a minute, not every 500 ms.
    const QString text = formatDateTime(m_format, m_clock->now(), locale());
    if (text != QLabel::text())
        setText(text);
}

} // namespace velorin::widgets
