// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QDateTime>

namespace velorin::widgets {

class ClockTimer;

// Where clocks read the time and pause timers wait; tests set a fake one on the application
// object and step its time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }

    // A started timer offers itself here. The system clock declines (false) and the timer
    // waits on Qt's own timer; a clock stepped by hand takes it and fires it when its time
    // reaches the timer's due time.
    virtual bool addTimer(ClockTimer& timer)
    {
        Q_UNUSED(timer);
        return false;
    }
    // The timer stopped, fired or is going away.
    virtual void removeTimer(ClockTimer& timer) { Q_UNUSED(timer); }
};

} // namespace velorin::widgets
