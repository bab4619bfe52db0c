// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// A test program of its own for test_TestMain: each function leaves the error handler in
// one state, and the shared main decides whether the function passed.
#include "ExpectedErrors.h"
#include "TestMain.h"
#include "widgets/core/TApplication.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>

using velorin::testing::ExpectedErrors;
using velorin::widgets::TApplication;

class TestMainProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quiet() {}
    void leavesAMessage() { TApplication::instance()->showError(QStringLiteral("stray")); }
    void throwsFromATimer()
    {
        QTimer::singleShot(0, [] { throw std::runtime_error("from a timer"); });
        QCoreApplication::processEvents();
    }
    void throwsOutOfTheFunction() { throw std::runtime_error("the fixture could not be set up"); }
    void takesItsMessage()
    {
        ExpectedErrors errors;
        TApplication::instance()->showError(QStringLiteral("wanted"));
        QCOMPARE(errors.take(), QStringList(QStringLiteral("wanted")));
    }
    void leavesItsMessageUntaken()
    {
        ExpectedErrors errors;
        TApplication::instance()->showError(QStringLiteral("forgotten"));
    }
};

VELORIN_TEST_MAIN(TestMainProbe)

#include "testmain_probe.moc"
