// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "widgets/controls/TScrollBox.h"

#include "TestMain.h"
#include <QLineEdit>
#include <QScrollBar>

#include <QTest>

using velorin::widgets::TScrollBox;

class TestTScrollBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Content 700 wide in a 200-pixel view; boxes 100 wide at x 10, 150 (partly in view)
    // and 400 (out of view). Tab and Shift+Tab visit them in that order and back.
    void tabScrollsOnlyWhenTheLeftEdgeIsOutOfView()
    {
        TScrollBox box;
        box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box.setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget; // owned by the box once set
        content->setFixedSize(700, 40);
        QLineEdit* edits[3];
        const int lefts[3] = {10, 150, 400};
        for (int i = 0; i < 3; ++i) {
            edits[i] = new QLineEdit(content);
            edits[i]->setGeometry(lefts[i], 10, 100, 20);
        }
        box.setWidget(content);
        box.resize(200, 40);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QScrollBar* across = box.horizontalScrollBar();
        edits[0]->setFocus();
        QCOMPARE(across->value(), 0);

        const struct
        {
            bool forward;
            int focused;
            int value;
        } steps[] = {
            {true, 1, 0},    // left edge at 150 is in view: no move, though its right part is cut
            {true, 2, 300},  // out of view: just far enough to show all of it
            {false, 1, 150}, // its left edge left the view: it comes back from the left
            {false, 0, 10},
        };
        for (const auto& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            step.forward ? Qt::NoModifier : Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), edits[step.focused]);
            QCOMPARE(across->value(), step.value);
        }
    }
};

VELORIN_TEST_MAIN(TestTScrollBox)

#include "test_TScrollBox.moc"
