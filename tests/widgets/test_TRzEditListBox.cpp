// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "widgets/controls/TRzEditListBox.h"

#include <QLineEdit>
#include <QTest>

using velorin::widgets::TRzEditListBox;

class TestTRzEditListBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Row 2 is the second "/b", so one "/b" is left. The selection moves on to another line, so
    // the second Delete removes one more and leaves 2.
    void deleteRemovesOnlyTheSelectedLine()
    {
        TRzEditListBox list;
        for (const char* l : {"/a", "/b", "/b", "/c"})
            list.addLine(QString::fromLatin1(l));
        list.show();
        list.setFocus();
        list.setCurrentRow(2);
        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(list.lines(), QStringList({"/a", "/b", "/c"}));
        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(list.lines().size(), 2);
    }

    // Delete does nothing with no line selected, and nothing once deleting by keyboard is turned
    // off.
    void deleteWithoutSelectionOrPermissionKeepsAll()
    {
        TRzEditListBox list;
        list.addLine(QStringLiteral("/a"));
        list.show();
        list.clearSelection();
        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(list.count(), 1);
        list.setAllowDeleteByKeyboard(false);
        list.setCurrentRow(0);
        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(list.count(), 1);
    }

    // F2 opens a QLineEdit inside the viewport. Return commits the new text, and QTRY_COMPARE
    // waits for the list to take it.
    void f2EditsInPlace()
    {
        TRzEditListBox list;
        list.addLine(QStringLiteral("/tmp/old.txt"));
        list.addLine(QStringLiteral("/tmp/other.txt"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        list.setCurrentRow(0);
        QTest::keyClick(&list, Qt::Key_F2);
        auto* editor = list.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Delete while editing belongs to the editor, not to the list.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(list.count(), 2);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("/tmp/new.txt"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(list.lines(), QStringList({"/tmp/new.txt", "/tmp/other.txt"}));
    }

    // The first click only selects the line and opens no editor; a second click on the already
    // selected line opens one.
    void secondClickEditsInPlace()
    {
        TRzEditListBox list;
        list.addLine(QStringLiteral("/tmp/a"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QPoint at = list.visualItemRect(list.item(0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QVERIFY(list.viewport()->findChild<QLineEdit*>() == nullptr);
        // A second click, not a double click, on the selected line: QTest's events carry
        // time stamps a double-click interval apart, so no waiting is needed to tell them apart.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(list.viewport()->findChild<QLineEdit*>() != nullptr);
    }
};

VELORIN_TEST_MAIN(TestTRzEditListBox)

#include "test_TRzEditListBox.moc"
