// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "widgets/core/ErrorBox.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

using velorin::widgets::ErrorBox;

// Checks that ErrorBox keeps each line of its message whole when the screen has room and wraps
// only a line wider than the screen. Each row gives a message, its longest line and whether that
// line must fit. The test measures that line with the label's font and compares it with the
// label's width.
class TestErrorBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linesStayWholeWhileTheScreenHasRoom_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("longest");
        QTest::addColumn<bool>("whole");
        const QString command = QStringLiteral(
            "velorin-db create-clinic /home/someone/.local/share/velorin/dorhasta --patients 40");
        QTest::newRow("a command to type")
            << QStringLiteral(
                   "Cannot open table 'HASTA.DB' of alias 'dorhasta'\n\nTo create the sample clinic "
                   "tables, run:\n") +
                   command
            << command << true;
        // 400 repetitions of "word " make a line far wider than any screen, so it must wrap.
        const QString endless = QStringLiteral("word ").repeated(400).trimmed();
        QTest::newRow("a line wider than the screen") << endless << endless << false;
    }
    void linesStayWholeWhileTheScreenHasRoom()
    {
        QFETCH(QString, message);
        QFETCH(QString, longest);
        QFETCH(bool, whole);
        ErrorBox box(QStringLiteral("Velorin"), message);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // qt_msgbox_label is the object name QMessageBox gives its text label.
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // Qt alone wraps any line beyond half the screen's width, 500 pixels at most.
        const int screenWidth = box.screen()->availableGeometry().width();
        const int needed = label->fontMetrics().horizontalAdvance(longest);
        // This guards the premise: the line must be long enough that Qt's default limit would wrap
        // it, otherwise a pass would prove nothing.
        QVERIFY2(needed > std::min(screenWidth / 2, 500), qPrintable(QString::number(needed)));
        QCOMPARE(needed <= label->contentsRect().width(), whole);
        // Even while keeping lines whole, the box never grows wider than the screen's available
        // area.
        QVERIFY(box.frameGeometry().width() <= box.screen()->availableGeometry().width());
        QCOMPARE(box.icon(), QMessageBox::Critical);
        QCOMPARE(box.windowTitle(), QStringLiteral("Velorin"));
    }
};

VELORIN_TEST_MAIN(TestErrorBox)

#include "test_ErrorBox.moc"
