// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClockTimer.h"

#include "widgets/core/TApplication.h"

namespace velorin::widgets {

// Uses the application's clock service, or a plain system clock when none is set.
ClockTimer::ClockTimer(QObject* parent)
    : QObject(parent), m_clock(TApplication::serviceOr<Clock>(std::make_shared<Clock>()))
{
    m_systemTimer.setSingleShot(true);
    connect(&m_systemTimer, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer()
{
    m_clock->removeTimer(*this);
}

// Any running wait is dropped first; the due time comes from the clock, and Qt's timer waits only
// when the clock declines.
void ClockTimer::start()
{
    stop();
    m_active = true;
    m_due = m_clock->now().addMSecs(m_interval);
    if (!m_clock->addTimer(*this))
        m_systemTimer.start(m_interval);
}

void ClockTimer::stop()
{
    m_active = false;
    m_systemTimer.stop();
    m_clock->removeTimer(*this);
}

void ClockTimer::fire()
{
    // Stopped before the signal, so handlers see the timer idle and may start it again.
    stop();
    Q_EMIT timeout();
}

} // namespace velorin::widgets
