// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ExpectedErrors.h"
#include "Sanitizers.h"
#include "TestMain.h"
#include "runtime/EDatabaseError.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using velorin::testing::ExpectedErrors;
using velorin::testing::IgnoredLeaks;

class TestTApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exceptionInClickReachesHandlerAndLoopGoesOn()
    {
        // ExpectedErrors gathers the messages the application reports for uncaught exceptions, and
        // IgnoredLeaks spans the whole test because each throw unwinds through Qt's event
        // dispatch.
        ExpectedErrors errors;
        const IgnoredLeaks unwoundThroughQt;
        QPushButton button(QStringLiteral("x"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            throw velorin::EDatabaseError(QStringLiteral("Table is busy"));
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        // Both clicks ran the slot, so the button still takes events after the first throw, and
        // each throw was reported once with its own message.
        QCOMPARE(clicks, 2);
        QCOMPARE(errors.take(),
                 QStringList({QStringLiteral("Table is busy"), QStringLiteral("Table is busy")}));
    }

    void exceptionInTimerIsReported()
    {
        ExpectedErrors errors;
        const IgnoredLeaks unwoundThroughQt;
        // The zero-delay timer fires only once the event loop runs; QTRY_VERIFY spins the loop
        // until the report arrives, and the message is the exception's what() text.
        QTimer::singleShot(0, [] { throw std::runtime_error("disk full"); });
        QTRY_VERIFY(!errors.pending().isEmpty());
        QCOMPARE(errors.take(), QStringList(QStringLiteral("disk full")));
    }
};

VELORIN_TEST_MAIN(TestTApplication)

#include "test_TApplication.moc"
