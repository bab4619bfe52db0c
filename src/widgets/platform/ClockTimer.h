// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "Clock.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <memory>

namespace velorin::widgets {

// A single-shot pause timer that runs on the application's clock service: Qt's timer under
// the system clock, the clock's own steps under a clock that tests move by hand.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(QObject* parent = nullptr);
    ~ClockTimer() override;

    void setInterval(int msec) { m_interval = msec; }
    int interval() const { return m_interval; }
    bool isActive() const { return m_active; }
    // When a running timer fires, by its clock's time.
    QDateTime dueTime() const { return m_due; }

    void start();
    void stop();
    // Called by the clock that took the timer when its time has come.
    void fire();

Q_SIGNALS:
    void timeout();

private:
    std::shared_ptr<Clock> m_clock;
    QTimer m_systemTimer;
    QDateTime m_due;
    int m_interval = 0;
    bool m_active = false;
};

} // namespace velorin::widgets
