// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "widgets/controls/TsuiSideChannel.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using velorin::widgets::TsuiSideChannel;

namespace {

// A host window with the panel pushed to its right edge by a stretch; the panel reads activity and
// pointer position from these fields instead of the real window and cursor.
struct Sheet
{
    QWidget host;
    TsuiSideChannel* panel;
    // Read by the panel's active test; tests set it false to act as an inactive window.
    bool active = true;
    // Global position the panel sees as the pointer; tests move it out of the panel to make it
    // close.
    QPoint pointer;

    Sheet()
    {
        auto* row = new QHBoxLayout(&host);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        panel = new TsuiSideChannel(&host);
        row->addWidget(panel);
        host.resize(524, 562);
        host.show();
        // Both lambdas capture this, so the panel always sees the current values of active and
        // pointer.
        panel->setActiveTest([this] { return active; });
        panel->setPointerSource([this] { return pointer; });
        panel->closeTimer().setInterval(20); // the check's 1 s interval, shortened for the test
    }
    // Global form of the point moveOverBar hovers, so the pointer is seen inside the panel.
    QPoint insidePanel() const { return panel->mapToGlobal(QPoint(5, 100)); }
    // x 5 lies within the 10-pixel closed bar.
    void moveOverBar(int y = 100) { QTest::mouseMove(panel, QPoint(5, y)); }
};

} // namespace

class TestSideChannel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensInStepsOverTheBarOfTheActiveWindow()
    {
        Sheet s;
        // Closed, the panel is a 10-pixel bar with its pin button hidden.
        QCOMPARE(s.panel->width(), 10);
        QVERIFY(s.panel->pinButton()->isHidden());
        QSignalSpy widths(s.panel, &TsuiSideChannel::widthChanged);
        s.pointer = s.insidePanel();
        s.moveOverBar();
        // The panel is fully open at 188 as soon as the move returns, and the pin button shows.
        QCOMPARE(s.panel->width(), 188);
        QVERIFY(!s.panel->pinButton()->isHidden());
        QList<int> seen;
        for (const auto& args : widths)
            seen << args.at(0).toInt();
        QCOMPARE(seen.first(), 25);
        QCOMPARE(seen.at(seen.size() - 2), 175);
        // The first reported width is 25 and the one before last 175, so the last step adds only
        // 13 to reach 188.
        QCOMPARE(seen.last(), 188);
        // Opening starts the close check with the interval set in Sheet.
        QVERIFY(s.panel->closeTimer().isActive());
        QCOMPARE(s.panel->closeTimer().interval(), 20);
    }

    void closesOnceThePointerHasLeft()
    {
        Sheet s;
        s.pointer = s.insidePanel();
        s.moveOverBar();
        // The close timer looks at the pointer on each tick; let it look a few times.
        QSignalSpy ticks(&s.panel->closeTimer(), &QTimer::timeout);
        // With the pointer inside, several ticks pass without closing the panel.
        QTRY_VERIFY(ticks.count() >= 3);
        QCOMPARE(s.panel->width(), 188); // pointer still inside
        // A point far outside any widget makes the next check close the panel.
        s.pointer = QPoint(-100, -100);
        QTRY_COMPARE(s.panel->width(), 10);
        QVERIFY(s.panel->pinButton()->isHidden());
        // Closing stops the check and hides the pin button.
        QVERIFY(!s.panel->closeTimer().isActive());
    }

    void staysOpenWhilePinned()
    {
        Sheet s;
        s.pointer = s.insidePanel();
        s.moveOverBar();
        // Clicking the pin keeps the panel open.
        QTest::mouseClick(s.panel->pinButton(), Qt::LeftButton);
        QVERIFY(s.panel->isPinned());
        s.pointer = QPoint(-100, -100);
        // Pinned, nothing looks at the pointer any more.
        QVERIFY(!s.panel->closeTimer().isActive());
        // Gives pending events a chance to run; the pinned panel stays at 188.
        QCoreApplication::processEvents();
        QCOMPARE(s.panel->width(), 188);
        QTest::mouseClick(s.panel->pinButton(), Qt::LeftButton);
        // Unpinning lets the panel close, since the pointer is outside.
        QTRY_COMPARE(s.panel->width(), 10);
    }

    void staysClosedWhileTheWindowIsNotActive()
    {
        Sheet s;
        // With the window inactive, hovering over the bar does not open the panel.
        s.active = false;
        s.pointer = s.insidePanel();
        s.moveOverBar();
        QCOMPARE(s.panel->width(), 10);
        s.active = true;
        // Once the window is active again, the next hover opens it.
        s.moveOverBar(120);
        QCOMPARE(s.panel->width(), 188);
    }

    void defaultCheckIsOneSecond()
    {
        TsuiSideChannel panel;
        // Without Sheet's change, the close check runs every 1000.
        QCOMPARE(panel.closeTimer().interval(), 1000);
    }
};

VELORIN_TEST_MAIN(TestSideChannel)

#include "test_TsuiSideChannel.moc"
