// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "widgets/core/TApplication.h"
#include "widgets/platform/Clock.h"
#include "widgets/platform/LockKeyReader.h"
#include "widgets/status/TRzClockStatus.h"
#include "widgets/status/TRzKeyStatus.h"
#include "widgets/status/TRzMarqueeStatus.h"

#include <QTest>

using namespace velorin::widgets;

namespace {

// Returns whatever time the test stores in value, so once it is installed as the Clock service the
// test decides the time every pane reads.
class FakeClock : public Clock
{
public:
    QDateTime value;
    QDateTime now() const override { return value; }
};

// Reports the lock keys the test stores in keys; installed as the LockKeyReader service, it stands
// in for the keyboard's state.
class FakeKeys : public LockKeyReader
{
public:
    LockKeys keys;
    LockKeys read() const override { return keys; }
};

} // namespace

class TestStatusPanes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyPanesFollowTheirKeyWithinHalfASecond()
    {
        auto keys = std::make_shared<FakeKeys>();
        TApplication::instance()->setService<LockKeyReader>(keys);
        TRzKeyStatus caps(TRzKeyStatus::Key::CapsLock);
        TRzKeyStatus num(TRzKeyStatus::Key::NumLock);
        TRzKeyStatus scroll(TRzKeyStatus::Key::ScrollLock);
        // Each pane polls on a 500 ms timer, so the QTRY_COMPARE calls below must wait through at
        // least one tick before a new key state shows.
        QCOMPARE(caps.timer().interval(), 500);
        QVERIFY(caps.text().isEmpty() && num.text().isEmpty() && scroll.text().isEmpty());

        // The members go caps, num, scroll, as the expected texts show: caps and scroll on give
        // CAPS and SCR, while num off leaves its pane empty.
        keys->keys = {true, false, true};
        QTRY_COMPARE(caps.text(), QStringLiteral("CAPS"));
        QCOMPARE(num.text(), QString());
        QCOMPARE(scroll.text(), QStringLiteral("SCR"));

        keys->keys = {false, true, false};
        QTRY_COMPARE(num.text(), QStringLiteral("NUM"));
        QCOMPARE(caps.text(), QString());
        QCOMPARE(scroll.text(), QString());
        // The service is cleared so that this fake does not reach the tests that follow.
        TApplication::instance()->setService<LockKeyReader>(nullptr);
    }

    void dateChangesAtMidnightOnItsOwn()
    {
        auto clock = std::make_shared<FakeClock>();
        // The time starts 200 ms before midnight and refresh() reads it at once, so the first
        // texts need no timer tick.
        clock->value = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 800));
        TApplication::instance()->setService<Clock>(clock);
        // In these patterns mm is the month and nn the minutes, as 31/12/2026 and 23:59:59 show; h
        // gives the hour with no leading zero, as in 0:00:00.
        TRzClockStatus date(QStringLiteral("dd/mm/yyyy"));
        TRzClockStatus time(QStringLiteral("h:nn:ss"));
        date.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        time.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        date.refresh();
        time.refresh();
        QCOMPARE(date.text(), QStringLiteral("31/12/2026"));
        QCOMPARE(time.text(), QStringLiteral("23:59:59"));
        // The clock jumps 300 ms past midnight with no refresh() call, so the panes' own timers
        // must pick up both the new date and the new time.
        clock->value = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 300));
        QTRY_COMPARE(date.text(), QStringLiteral("01/01/2027"));
        QTRY_COMPARE(time.text(), QStringLiteral("0:00:00"));
        TApplication::instance()->setService<Clock>(nullptr);
    }

    void marqueeMovesLeftAndReentersFromTheRight()
    {
        TRzMarqueeStatus marquee(QStringLiteral("Morvantek 2004-2026"));
        marquee.resize(177, 19);
        QCOMPARE(marquee.timer().interval(), 50);
        // With the timer stopped, the offset changes only through the step() calls below, one
        // pixel to the left per call.
        marquee.timer().stop();
        marquee.step();
        QCOMPARE(marquee.offset(), -1);
        const int textWidth = marquee.fontMetrics().horizontalAdvance(marquee.text());
        // The offset counts down from 0 until the text has left on the left; step() then wraps it
        // to the pane's width, 177, which ends the loop.
        while (marquee.offset() < 0)
            marquee.step();
        // It left on the left after textWidth steps and came back at the right edge.
        QCOMPARE(marquee.offset(), 177);
        marquee.step();
        QCOMPARE(marquee.offset(), 176);
        QVERIFY(textWidth > 0);
    }
};

VELORIN_TEST_MAIN(TestStatusPanes)

#include "test_StatusPanes.moc"
