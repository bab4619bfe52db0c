// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

// The longest time the event loop went without serving a timer due every millisecond, from
// start() on. (A timer due at once would keep this thread busy and take a processor from the
// work of other threads.)
class EventLoopHold
{
public:
    EventLoopHold()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { mark(); });
    }

    void start()
    {
        m_longest = 0;
        m_last = 0;
        m_clock.start();
        m_ticker.start();
    }
    // Counts the time since the last tick, as a call that held the loop until now.
    void mark()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, double(now - m_last) / 1e6);
        m_last = now;
    }
    double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    // The longest hold up to now, in milliseconds.
    double longestMs()
    {
        mark();
        return m_longest;
    }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    double m_longest = 0;
};
