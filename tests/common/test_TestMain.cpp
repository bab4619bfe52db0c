// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"

#include <QProcess>
#include <QTest>

// Runs single functions of the probe program and reads the verdict of the shared main.
class TestTestMain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a probe function, whether it should pass by exit code and PASS line, text the
    // merged output must contain (empty means none checked), and whether the probe should crash.
    void verdicts_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("aborts");
        QTest::newRow("no message") << "quiet" << true << "" << false;
        QTest::newRow("unexpected message")
            << "leavesAMessage" << false << "Unexpected error message: stray" << false;
        QTest::newRow("exception from the event loop")
            << "throwsFromATimer" << false << "Unexpected error message: from a timer" << false;
        // Only this row expects CrashExit: an exception escaping a test function ends the probe,
        // after the shared main has printed it.
        QTest::newRow("exception out of the test function")
            << "throwsOutOfTheFunction" << false << "Uncaught exception: the fixture could not be set up"
            << true;
        QTest::newRow("message taken") << "takesItsMessage" << true << "" << false;
        QTest::newRow("message left untaken")
            << "leavesItsMessageUntaken" << false << "Error messages nobody took: forgotten" << false;
    }
    void verdicts()
    {
        QFETCH(QString, function);
        QFETCH(bool, passes);
        QFETCH(QString, says);
        QFETCH(bool, aborts);
        QProcess probe;
        // The shared main writes its verdict lines to stderr, so the channels are merged to find
        // them in one output.
        probe.setProcessChannelMode(QProcess::MergedChannels);
        // The probe's path comes from the TESTMAIN_PROBE macro; a function name as the only
        // argument makes Qt Test run just that function.
        probe.start(QStringLiteral(TESTMAIN_PROBE), {function});
        QVERIFY(probe.waitForFinished(60000));
        const QString output = QString::fromUtf8(probe.readAll());
        QCOMPARE(probe.exitStatus(), aborts ? QProcess::CrashExit : QProcess::NormalExit);
        // The exit code is checked only for a normal exit, where it carries the verdict.
        QVERIFY2(aborts || (probe.exitCode() == 0) == passes, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestMainProbe::%1()").arg(function)) == passes,
                 qPrintable(output));
        if (!says.isEmpty())
            QVERIFY2(output.contains(says), qPrintable(output));
    }
};

// Only starts processes and reads their output, so no widgets are needed.
VELORIN_TEST_MAIN_CORE(TestTestMain)

#include "test_TestMain.moc"
