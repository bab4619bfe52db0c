// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "widgets/platform/Clock.h"

#include <QDateTime>
#include <vector>

namespace velorin::testing {

// A clock whose time moves only when the test steps it; the pause timers started on it fire,
// in order of their due times, as a step passes them.
class ManualClock : public widgets::Clock
{
public:
    explicit ManualClock(const QDateTime& start = QDateTime(QDate(2026, 1, 1), QTime(12, 0)));

    QDateTime now() const override { return m_now; }
    bool addTimer(widgets::ClockTimer& timer) override;
    void removeTimer(widgets::ClockTimer& timer) override;

    // Moves the time on by msec, firing each timer that falls due on the way.
    void advance(int msec);
    int runningTimers() const { return int(m_timers.size()); }

private:
    QDateTime m_now;
    std::vector<widgets::ClockTimer*> m_timers;
};

} // namespace velorin::testing
