// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ManualClock.h"

#include "widgets/platform/ClockTimer.h"

#include <algorithm>

namespace velorin::testing {

ManualClock::ManualClock(const QDateTime& start) : m_now(start) {}

bool ManualClock::addTimer(widgets::ClockTimer& timer)
{
    m_timers.push_back(&timer);
    return true;
}

void ManualClock::removeTimer(widgets::ClockTimer& timer)
{
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), &timer), m_timers.end());
}

void ManualClock::advance(int msec)
{
    const QDateTime target = m_now.addMSecs(msec);
    for (;;) {
        // A firing timer may start or stop others, so the earliest is looked up afresh each time.
        const auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                           [](auto* a, auto* b) { return a->dueTime() < b->dueTime(); });
        if (next == m_timers.end() || (*next)->dueTime() > target)
            break;
        widgets::ClockTimer* due = *next;
        m_now = std::max(m_now, due->dueTime());
        due->fire();
    }
    m_now = target;
}

} // namespace velorin::testing
