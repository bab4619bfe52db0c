// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "widgets/controls/TRzLEDDisplay.h"

#include <QTest>

using velorin::widgets::TRzLEDDisplay;

class TestTRzLEDDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void captionIsTheAccessibleNameAndStandsLeftWhenStill()
    {
        // A new display does not scroll.
        TRzLEDDisplay led;
        led.resize(120, 20);
        QVERIFY(!led.scrolling());
        // The caption holds two blanks in a row, and the accessible name keeps them.
        led.setCaption(QStringLiteral("YILMAZ  Ayşe"));
        QCOMPARE(led.accessibleName(), QStringLiteral("YILMAZ  Ayşe"));
        // The cell count follows the widget width, so it is read after the resize.
        const int cells = led.cellCount();
        QVERIFY(cells >= 3);
        // The visible text is padded or cut to exactly one character per cell.
        QCOMPARE(led.visibleText().size(), cells);
        // When not scrolling, the caption starts in the leftmost cell.
        QCOMPARE(led.visibleText().left(3), QStringLiteral("YIL"));
    }

    void scrollsRightToLeftOneCellPerStepAndComesBack()
    {
        TRzLEDDisplay led;
        led.resize(60, 20);
        led.setCaption(QStringLiteral("AB"));
        led.setScrolling(true);
        // Turning scrolling on uses the default delay of 100.
        QCOMPARE(led.scrollDelay(), 100);
        // With the timer stopped, only the explicit step() calls move the text.
        led.timer().stop();
        const int cells = led.cellCount();
        const QString blank(cells, QLatin1Char(' '));

        // Scrolling starts with the caption just past the right edge, so every cell is blank.
        QCOMPARE(led.visibleText(), blank);
        // Each step shifts the text one cell left, so "A" enters the last cell.
        led.step();
        QCOMPARE(led.visibleText(), QString(cells - 1, QLatin1Char(' ')) + QStringLiteral("A"));
        led.step();
        QCOMPARE(led.visibleText(), QString(cells - 2, QLatin1Char(' ')) + QStringLiteral("AB"));
        // These cells - 2 steps bring the total to cells, which puts "A" in cell 0.
        for (int i = 2; i < cells; ++i)
            led.step();
        QCOMPARE(led.visibleText(), QStringLiteral("AB") + QString(cells - 2, QLatin1Char(' ')));
        led.step();
        QCOMPARE(led.visibleText(), QStringLiteral("B") + QString(cells - 1, QLatin1Char(' ')));
        led.step();
        // After cells + 2 steps, which is the cell count plus the caption length, the caption has
        // left at the left and all cells are blank again.
        QCOMPARE(led.visibleText(), blank);
        // Gone at the left, it enters again at the right.
        led.step();
        QCOMPARE(led.visibleText(), QString(cells - 1, QLatin1Char(' ')) + QStringLiteral("A"));
    }

    void newCaptionStartsAgainAtTheRightAndTheTimerDrivesIt()
    {
        TRzLEDDisplay led;
        led.resize(60, 20);
        led.setScrolling(true);
        // A short delay lets QTRY_COMPARE see the timer's steps quickly.
        led.setScrollDelay(10);
        led.setCaption(QStringLiteral("X"));
        const int cells = led.cellCount();
        // Waits until the timer has moved "X" into the last cell.
        QTRY_COMPARE(led.visibleText().right(1), QStringLiteral("X"));
        led.setCaption(QStringLiteral("Y"));
        led.timer().stop();
        // A new caption restarts from just past the right edge, so "Y" is not yet visible.
        QCOMPARE(led.visibleText(), QString(cells, QLatin1Char(' ')));
    }
};

VELORIN_TEST_MAIN(TestTRzLEDDisplay)

#include "test_TRzLEDDisplay.moc"
