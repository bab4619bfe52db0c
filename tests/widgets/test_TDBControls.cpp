// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "ExpectedErrors.h"
#include "TableFolder.h"
#include "TestMain.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EConvertError.h"
#include "runtime/EDatabaseError.h"
#include "widgets/data/TDBEdit.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TDBNavigator.h"
#include "widgets/data/TRzDBDateTimeEdit.h"

#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

using velorin::db::DataSource;
using velorin::db::Table;
using velorin::tests::errorOf;
using velorin::widgets::TDBEdit;
using velorin::widgets::TDBGrid;
using velorin::widgets::TDBMemo;
using velorin::widgets::TDBNavigator;

// Three records of a word, a long note and an extra field, with every control bound to them.
struct Bound
{
    // Declared first, the folder is built before the window and destroyed after it, so the table
    // never outlives the files it reads.
    TableFolder folder;
    // Parent of the table, the source and every control made with new below, so they are deleted
    // with it; the pointers that follow own nothing.
    QWidget window;
    Table* table;
    DataSource* source;
    TDBGrid* grid;
    TDBMemo* memo;
    TDBEdit* edit;
    TDBNavigator* navigator;

    // The first note holds a line break, which lets the tests check that the memo keeps text of
    // more than one line.
    explicit Bound(std::vector<QStringList> rows = {
                       {"uno", "first\nline two", "1"}, {"dos", "second", "2"}, {"tres", "third", "3"}})
    {
        // Word is VARCHAR(8), the limit that browseStateTakesNoInput finds again as the edit's
        // maxLength.
        folder.table(QStringLiteral("words.db"), {"Word VARCHAR(8)", "Note TEXT", "Num INTEGER"}, rows);
        table = new Table(&window);
        // The table finds the database named espanol through the folder's aliases.
        table->setAliases(folder.aliases());
        table->setDatabaseName(QStringLiteral("espanol"));
        table->setTableName(QStringLiteral("words.db"));
        source = new DataSource(&window);
        source->setDataSet(table);
        grid = new TDBGrid(&window);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        grid->setGeometry(0, 0, 300, 200);
        // Column "word" still shows the Word field, as gridReadsTheTable reads dos in column 0. An
        // empty title makes the header the field's name, Num, and "Missing" names no field, yet it
        // does not stop the opening, unlike a memo bound to a missing field.
        grid->setColumns({{QStringLiteral("word"), QStringLiteral("Palabra")},
                          {QStringLiteral("Num"), QString()},
                          {QStringLiteral("Missing"), QStringLiteral("Gone")}});
        grid->setDataSource(source);
        memo = new TDBMemo(&window);
        memo->setObjectName(QStringLiteral("DBMemo1"));
        memo->setGeometry(0, 210, 300, 80);
        memo->setDataSource(source);
        memo->setDataField(QStringLiteral("Note"));
        edit = new TDBEdit(&window);
        edit->setObjectName(QStringLiteral("DBEdit1"));
        edit->setGeometry(0, 300, 300, 24);
        edit->setDataSource(source);
        edit->setDataField(QStringLiteral("Word"));
        navigator = new TDBNavigator(&window);
        navigator->setGeometry(0, 330, 300, 25);
        navigator->setDataSource(source);
        // The window is shown so that the mouse clicks and key presses in the tests reach the
        // controls.
        window.resize(320, 360);
        window.show();
    }

    // Tells whether one navigator button can be pressed, the state the tests check after each
    // move.
    bool enabled(TDBNavigator::NavigateButton b) const { return navigator->button(b)->isEnabled(); }
};

class TestTDBControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The memo's field is read from the file on each move; another program empties the table
    // while it is open, so every read of it fails. The failure is reported once, where the memo
    // follows the table, and never unwinds through Qt to whoever moved the table.
    void failingReadUnderAFollowingControlIsReportedOnce_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("next, called directly") << "next";
        QTest::newRow("last, called directly") << "last";
        QTest::newRow("navigator's next button") << "navigator";
        QTest::newRow("click on a grid row") << "grid";
        QTest::newRow("down key in the grid") << "key";
    }
    void failingReadUnderAFollowingControlIsReportedOnce()
    {
        QFETCH(QString, move);
        Bound b;
        b.table->setReadOnly(true);
        b.table->open();
        // The first record's note is read at open, before its rows are deleted below.
        QCOMPARE(b.memo->toPlainText(), QStringLiteral("first\nline two"));
        // A second SQLite connection deletes every row behind the open table, so each later read
        // of a note from the file fails.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(b.folder.filePath(QStringLiteral("words.db"))).constData(),
                              &other),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "DELETE FROM words", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // Made only after the deletion, it collects just what the move below reports.
        velorin::testing::ExpectedErrors errors;
        // Nothing reaches the caller that moved the table.
        QCOMPARE(velorin::tests::errorOf([&] {
                     if (move == QLatin1String("next")) {
                         b.table->next();
                     } else if (move == QLatin1String("last")) {
                         b.table->last();
                     } else if (move == QLatin1String("navigator")) {
                         QTest::mouseClick(b.navigator->button(TDBNavigator::nbNext), Qt::LeftButton);
                     } else {
                         // Row 1 is the second record: the click lands on it, and the down key
                         // from row 0 also reaches it.
                         const QRect row = b.grid->visualRect(b.grid->model()->index(1, 0));
                         if (move == QLatin1String("grid")) {
                             QTest::mouseClick(b.grid->viewport(), Qt::LeftButton, {}, row.center());
                         } else {
                             b.grid->setFocus();
                             QTest::keyClick(b.grid, Qt::Key_Down);
                         }
                     }
                 }),
                 QString());
        const QStringList messages = errors.take();
        // Exactly one report for each way of moving, whether the move was called directly or came
        // from a widget.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral("a record is no longer in its file")),
                 qPrintable(messages.first()));
        // The grid, the edit and the memo show the same record: the memo no other's note.
        const int row = b.table->currentRow();
        QVERIFY(row > 0);
        QCOMPARE(b.grid->selectionModel()->selectedRows().value(0).row(), row);
        QCOMPARE(b.edit->text(), QStringList({"uno", "dos", "tres"}).at(row));
        QCOMPARE(b.memo->toPlainText(), QString());
    }

    void memoBreaksOnlyOverlongLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Below, L is kLongestShownLine, the longest line the memo shows unbroken; each row gives
        // the text and the lines expected after breaking.
        const qsizetype longest = TDBMemo::kLongestShownLine;
        const QString full(longest, QLatin1Char('x'));
        const QString half(longest / 2, QLatin1Char('y'));
        QTest::newRow("short lines") << QStringLiteral("a b\nc") << QStringList{"a b", "c"};
        QTest::newRow("a line of the longest length") << full << QStringList{full};
        QTest::newRow("newline right after the longest line")
            << full + QStringLiteral("\nz") << QStringList{full, "z"};
        // L + 1 characters with no blank: the cut falls exactly at L, leaving z alone on the
        // second line.
        QTest::newRow("one over, no blank: cut at the length")
            << full + QStringLiteral("z") << QStringList{full, "z"};
        // The blank sits at index L/2, the first index of the second half, so the first line is
        // the L/2 characters and the blank, and the L x's after it fit on the next line.
        QTest::newRow("blank in the second half: cut after it")
            << half + QStringLiteral(" ") + full << QStringList{half + QStringLiteral(" "), full};
        // The only blank, at index 2, is in the first half, so it is passed over: the first line
        // takes L characters (ab, the blank and L - 3 x's) and the last 3 x's go on.
        QTest::newRow("blank in the first half only: cut at the length")
            << QStringLiteral("ab ") + full
            << QStringList{QStringLiteral("ab ") + full.left(longest - 3), full.right(3)};
        const QString pair = QStringLiteral("\U0001F600");
        // The pair sits at indices L - 1 and L, so a cut at L would split it; the cut moves back
        // to L - 1 and the whole pair starts the next line.
        QTest::newRow("surrogate pair across the length: cut before it")
            << full.left(longest - 1) + pair << QStringList{full.left(longest - 1), pair};
    }
    void memoBreaksOnlyOverlongLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // The broken text is split on newlines so that each expected line is compared on its own.
        QCOMPARE(TDBMemo::withLongLinesBroken(text).split(QLatin1Char('\n')), lines);
    }

    // A translation of one line of megabytes shows its start at once; the rest follows while
    // the event loop runs, and a move to another record meanwhile shows that record alone.
    void memoTakesInAHugeValueAndFollowsItsTable()
    {
        QString huge;
        // Builds a single line of over 10 MiB, words split by blanks with no newline, far longer
        // than the memo shows in one piece.
        for (int i = 0; huge.size() < 10 * 1024 * 1024; ++i)
            huge += QStringLiteral("word%1 ").arg(i);
        Bound b({{"uno", "first", "1"}, {"dos", huge, "2"}, {"tres", "third", "3"}});
        b.table->setReadOnly(true);
        b.table->open();
        // Moving to the huge record starts the taking in: the memo holds only a prefix of the
        // broken text and reports isTakingIn.
        b.table->next();
        const QString shown = TDBMemo::withLongLinesBroken(huge);
        QVERIFY(b.memo->isTakingIn());
        QVERIFY(b.memo->toPlainText().size() < shown.size());
        QVERIFY(shown.startsWith(b.memo->toPlainText()));
        // QTRY_VERIFY spins the event loop until the rest has arrived; removing the newlines then
        // gives the value back, so breaking added only newlines.
        QTRY_VERIFY(!b.memo->isTakingIn());
        QCOMPARE(b.memo->toPlainText(), shown);
        QCOMPARE(QString(shown).remove(QLatin1Char('\n')), huge);

        // Moving away and back starts a new taking in; the move to the third record before it ends
        // stops it at once.
        b.table->prior();
        b.table->next();
        QVERIFY(b.memo->isTakingIn());
        b.table->next();
        QVERIFY(!b.memo->isTakingIn());
        QCOMPARE(b.memo->toPlainText(), QStringLiteral("third"));
        // Running the event loop again proves that no leftover part of the huge value is added
        // after third.
        QCoreApplication::processEvents();
        QCOMPARE(b.memo->toPlainText(), QStringLiteral("third"));
    }

    // A memo that takes input shows the value as it stands, so that what is stored back is it.
    void editedMemoShowsItsValueUnbroken()
    {
        // 3L characters with no blank, so when browsing the memo shows the line cut into three
        // pieces of L.
        const QString line(3 * TDBMemo::kLongestShownLine, QLatin1Char('n'));
        Bound b({{"uno", line, "1"}});
        b.table->open();
        QCOMPARE(b.memo->toPlainText(), TDBMemo::withLongLinesBroken(line));
        // In Edit state the memo shows the value unbroken, so Ctrl+End and z add to the end of the
        // true value, and the post stores line plus z with no newline.
        b.table->edit();
        QCOMPARE(b.memo->toPlainText(), line);
        b.memo->setFocus();
        QTest::keyClick(b.memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(b.memo, Qt::Key_Z);
        b.table->post();
        QCOMPARE(b.table->fieldByName(QStringLiteral("Note"))->asString(), line + QStringLiteral("z"));
    }

    void closedTableShowsNothing()
    {
        Bound b;
        // Before open the grid has no rows, both controls are read-only and every navigator button
        // is off.
        QCOMPARE(b.grid->model()->rowCount(), 0);
        QCOMPARE(b.memo->toPlainText(), QString());
        QVERIFY(b.memo->isReadOnly());
        QVERIFY(b.edit->isReadOnly());
        // Casting each index from 0 to kButtonCount - 1 walks every button in the navigator.
        for (int i = 0; i < TDBNavigator::kButtonCount; ++i)
            QVERIFY(!b.enabled(TDBNavigator::NavigateButton(i)));
    }

    void gridReadsTheTable()
    {
        Bound b;
        b.table->open();
        const auto* m = b.grid->model();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Palabra"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Num"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Gone"));
        QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("dos"));
        QCOMPARE(m->index(2, 1).data().toString(), QStringLiteral("3"));
        QVERIFY(!m->index(0, 2).data().isValid()); // the missing field's column stays empty
        // Only the current row, row 0 after open, carries text in the vertical header; the next
        // row's header is empty.
        QVERIFY(!m->headerData(0, Qt::Vertical).toString().isEmpty());
        QVERIFY(m->headerData(1, Qt::Vertical).toString().isEmpty());
        // With the data read-only, the grid's cells lose Qt::ItemIsEditable.
        b.grid->setDataReadOnly(true);
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
    }

    void gridMovesTheCursorAndFollowsIt()
    {
        Bound b;
        b.table->open();
        const QRect row2 = b.grid->visualRect(b.grid->model()->index(2, 0));
        // Clicking row 2 moves the table there; the memo, the edit and the row mark in the
        // vertical header all follow it.
        QTest::mouseClick(b.grid->viewport(), Qt::LeftButton, {}, row2.center());
        QCOMPARE(b.table->currentRow(), 2);
        QCOMPARE(b.memo->toPlainText(), QStringLiteral("third"));
        QCOMPARE(b.edit->text(), QStringLiteral("tres"));
        QVERIFY(!b.grid->model()->headerData(2, Qt::Vertical).toString().isEmpty());
        QVERIFY(b.grid->model()->headerData(0, Qt::Vertical).toString().isEmpty());
        QTest::keyClick(b.grid, Qt::Key_Up);
        QCOMPARE(b.table->currentRow(), 1);
        // Moving the table itself moves the grid's current index, so the link works both ways.
        b.table->first();
        QCOMPARE(b.grid->currentIndex().row(), 0);
        QCOMPARE(b.memo->toPlainText(), QStringLiteral("first\nline two"));
    }

    // Over more rows than its window the grid still scrolls through them all: its scroll bar
    // counts the table's rows, and every way of reaching a row (dragging the bar, the wheel, the
    // page and end keys, the navigator, a click) shows that row and its record.
    void aGridOfManyRowsReachesEveryOne()
    {
        std::vector<QStringList> rows;
        // Words are zero-padded to three digits so that a row number formats straight into its
        // word, as the wheel check at the end relies on.
        for (int i = 0; i < 500; ++i)
            rows.push_back({QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("note %1").arg(i), QString::number(i)});
        Bound b(rows);
        // With a window of 40 rows the model holds 40 rows at once while the scroll bar covers all
        // 500: its maximum is 500 minus the rows shown, and its value is the table row at the top.
        b.grid->setWindowRows(40);
        b.table->open();
        QScrollBar* bar = b.grid->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(b.grid->model()->rowCount(), 40);
        const int shown = bar->pageStep();
        QCOMPARE(bar->maximum(), 500 - shown);
        // Reads the word in the row at the top of the viewport, 2 pixels below its upper edge.
        const auto topRow = [&] { return b.grid->indexAt(QPoint(5, 2)).data().toString(); };
        const auto currentWord = [&] {
            return b.grid->model()->index(b.grid->currentIndex().row(), 0).data().toString();
        };
        // The bar dragged to its end shows the table's last rows.
        bar->setValue(bar->maximum());
        QCOMPARE(b.grid->indexAt(QPoint(5, b.grid->viewport()->height() - 2)).data().toString(),
                 QStringLiteral("w499"));
        bar->setValue(237);
        QCOMPARE(topRow(), QStringLiteral("w237"));
        // A click on a row shown moves the table there.
        const QModelIndex third = b.grid->indexAt(QPoint(5, 2 + 2 * b.grid->rowHeight(0)));
        QTest::mouseClick(b.grid->viewport(), Qt::LeftButton, {}, b.grid->visualRect(third).center());
        QCOMPARE(b.table->currentRow(), 239);
        QCOMPARE(b.memo->toPlainText(), QStringLiteral("note 239"));
        // Paging on past the window, then the ends.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(b.grid, Qt::Key_PageDown);
        // Twenty PageDowns from row 239 must pass at least half of twenty pages of shown - 1 rows
        // each, taking the cursor well past the window of rows held at the start.
        QVERIFY(b.table->currentRow() > 239 + 10 * (shown - 1));
        // The grid's current row shows the same word as the edit, so the grid stayed on the
        // table's record.
        QCOMPARE(currentWord(), b.edit->text());
        QTest::keyClick(b.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(b.table->currentRow(), 499);
        QCOMPARE(currentWord(), QStringLiteral("w499"));
        // Ctrl+End reaches row 499 and also pushes the scroll bar to its maximum.
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(b.grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(b.table->currentRow(), 0);
        QCOMPARE(topRow(), QStringLiteral("w000"));
        // The navigator's last, and the wheel back up a few rows.
        QTest::mouseClick(b.navigator->button(TDBNavigator::nbLast), Qt::LeftButton);
        QCOMPARE(currentWord(), QStringLiteral("w499"));
        // After the navigator's last, the current row lies inside the viewport and carries the row
        // mark.
        QVERIFY(b.grid->viewport()->rect().contains(b.grid->visualRect(b.grid->currentIndex()).center()));
        QVERIFY(
            !b.grid->model()->headerData(b.grid->currentIndex().row(), Qt::Vertical).toString().isEmpty());
        const int before = bar->value();
        // An angle delta of +120 on y is one wheel notch upward; the bar goes back and the top row
        // again equals the bar's value.
        QWheelEvent wheel(QPointF(20, 20), b.grid->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(b.grid->viewport(), &wheel);
        QVERIFY(bar->value() < before);
        QCOMPARE(topRow(), QStringLiteral("w%1").arg(bar->value(), 3, 10, QLatin1Char('0')));
    }

    void navigatorFollowsTheCursor()
    {
        Bound b;
        b.table->open();
        QVERIFY(!b.enabled(TDBNavigator::nbFirst));
        QVERIFY(!b.enabled(TDBNavigator::nbPrior));
        QVERIFY(b.enabled(TDBNavigator::nbNext));
        QVERIFY(b.enabled(TDBNavigator::nbLast));
        // beforeAction fires before the move, while the table is still on row 0, and clicked fires
        // after it with the button pressed.
        QSignalSpy before(b.navigator, &TDBNavigator::beforeAction);
        QSignalSpy after(b.navigator, &TDBNavigator::clicked);
        int rowWhenBefore = -1;
        connect(b.navigator, &TDBNavigator::beforeAction, this,
                [&] { rowWhenBefore = b.table->currentRow(); });
        QTest::mouseClick(b.navigator->button(TDBNavigator::nbLast), Qt::LeftButton);
        QCOMPARE(b.table->currentRow(), 2);
        QCOMPARE(rowWhenBefore, 0);
        QCOMPARE(before.size(), 1);
        QCOMPARE(after.size(), 1);
        // The argument of clicked is the button that was pressed, here nbLast.
        QCOMPARE(after.at(0).at(0).value<TDBNavigator::NavigateButton>(), TDBNavigator::nbLast);
        QVERIFY(b.enabled(TDBNavigator::nbFirst));
        QVERIFY(!b.enabled(TDBNavigator::nbNext));
        QTest::mouseClick(b.navigator->button(TDBNavigator::nbPrior), Qt::LeftButton);
        QCOMPARE(b.table->currentRow(), 1);
        QVERIFY(b.enabled(TDBNavigator::nbNext) && b.enabled(TDBNavigator::nbPrior));
        QCOMPARE(b.navigator->focusPolicy(), Qt::NoFocus);
        QCOMPARE(b.navigator->hint(TDBNavigator::nbFirst), QStringLiteral("First record"));
        // Hints are given in button order: the second entry lands on nbPrior, while nbNext, with
        // no entry, keeps its default hint.
        b.navigator->setHints({"ILK KAYIT", "SON KAYIT"});
        QCOMPARE(b.navigator->hint(TDBNavigator::nbPrior), QStringLiteral("SON KAYIT"));
        QCOMPARE(b.navigator->hint(TDBNavigator::nbNext), QStringLiteral("Next record"));
        // Only two buttons stay visible and share the navigator's 300 px width, so Last starts at
        // x = 150 and is 150 wide.
        b.navigator->setVisibleButtons({TDBNavigator::nbFirst, TDBNavigator::nbLast});
        QVERIFY(!b.navigator->button(TDBNavigator::nbNext)->isVisible());
        QCOMPARE(b.navigator->button(TDBNavigator::nbLast)->geometry(), QRect(150, 0, 150, 25));
    }

    void emptyTableDisablesMoving()
    {
        // With no rows, each of these buttons is off even though the table is open.
        Bound b(std::vector<QStringList>{});
        b.table->open();
        QCOMPARE(b.grid->model()->rowCount(), 0);
        QCOMPARE(b.memo->toPlainText(), QString());
        for (auto n :
             {TDBNavigator::nbFirst, TDBNavigator::nbPrior, TDBNavigator::nbNext, TDBNavigator::nbLast,
              TDBNavigator::nbDelete, TDBNavigator::nbEdit, TDBNavigator::nbPost, TDBNavigator::nbCancel})
            QVERIFY(!b.enabled(n));
    }

    void browseStateTakesNoInput()
    {
        Bound b;
        b.table->open();
        QVERIFY(b.edit->isReadOnly());
        QVERIFY(b.memo->isReadOnly());
        b.edit->setFocus();
        // In Browse state the edit is read-only, so the typed x leaves uno in place.
        QTest::keyClicks(b.edit, "x");
        QCOMPARE(b.edit->text(), QStringLiteral("uno"));
        QCOMPARE(b.edit->maxLength(), 8);
    }

    void missingBoundFieldFailsTheOpening()
    {
        Bound b;
        b.memo->setDataField(QStringLiteral("Nota"));
        // A memo bound to a missing field makes open() throw, with the control's name before the
        // message; the table stays closed and the grid stays empty.
        QCOMPARE(errorOf<velorin::EDatabaseError>([&] { b.table->open(); }),
                 QStringLiteral("DBMemo1: Field 'Nota' not found"));
        QVERIFY(!b.table->active());
        QCOMPARE(b.grid->model()->rowCount(), 0);
    }

    void unboundMemoAndEditShowNothing()
    {
        Bound b;
        TDBMemo memo(&b.window);
        TDBEdit edit(&b.window);
        memo.show();
        edit.show();
        b.table->open();
        // Controls with no data source stay read-only even with the table open, so typed text is
        // dropped.
        QVERIFY(memo.isReadOnly());
        QVERIFY(edit.isReadOnly());
        memo.setFocus();
        QTest::keyClicks(&memo, "abc");
        QCOMPARE(memo.toPlainText(), QString());
        // setWordWrap(false) sets the memo's line wrap mode to QPlainTextEdit::NoWrap.
        b.memo->setWordWrap(false);
        QCOMPARE(b.memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    void editAndMemoWriteIntoTheFieldWhileEditing()
    {
        Bound b;
        // Focus moves, which write the edit's field below, take effect only once the window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&b.window));
        b.table->open();
        b.table->edit();
        QCOMPARE(b.table->state(), velorin::db::DataSetState::Edit);
        QVERIFY(!b.edit->isReadOnly());
        QVERIFY(!b.memo->isReadOnly());
        b.edit->setFocus();
        b.edit->selectAll();
        QTest::keyClicks(b.edit, "ocho");
        // Typing only marks the edit; leaving it writes the field.
        QVERIFY(b.edit->modified());
        QCOMPARE(b.table->fieldByName(QStringLiteral("Word"))->asString(), QStringLiteral("uno"));
        // Moving focus to the memo writes the edit's text into Word and clears its modified flag.
        b.memo->setFocus();
        QCOMPARE(b.table->fieldByName(QStringLiteral("Word"))->asString(), QStringLiteral("ocho"));
        QCOMPARE(b.edit->text(), QStringLiteral("ocho"));
        QVERIFY(!b.edit->modified());
        b.memo->selectAll();
        QTest::keyClicks(b.memo, "new note");
        // Text typed into the memo is not in the field yet; it is only marked as modified.
        QCOMPARE(b.table->fieldByName(QStringLiteral("Note"))->asString(), QStringLiteral("first\nline two"));
        QVERIFY(b.memo->modified());
        QVERIFY(b.enabled(TDBNavigator::nbPost) && b.enabled(TDBNavigator::nbCancel));
        QVERIFY(!b.enabled(TDBNavigator::nbEdit));
        // Cancel through the navigator drops both changes and brings the table back to Browse, so
        // both controls show the stored values and are read-only again.
        QTest::mouseClick(b.navigator->button(TDBNavigator::nbCancel), Qt::LeftButton);
        QVERIFY(b.edit->isReadOnly());
        QCOMPARE(b.edit->text(), QStringLiteral("uno"));
        QCOMPARE(b.memo->toPlainText(), QStringLiteral("first\nline two"));
    }

    // Integer and date fields behind each bound control: a text the field cannot take fails
    // the post with the engine's message and stays; Esc gives the field back; a good text,
    // even one set without typing, is stored by the post.
    void boundControlsWriteOnPost_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("stored");
        // Each row names the control, the field, a text the field refuses, the engine's message
        // for it, and a good text with the string the field stores for it.
        QTest::newRow("edit, integer") << "edit"
                                       << "Num"
                                       << "12x"
                                       << "'12x' is not a valid integer value"
                                       << "42"
                                       << "42";
        QTest::newRow("memo, integer") << "memo"
                                       << "Num"
                                       << "4 2"
                                       << "'4 2' is not a valid integer value"
                                       << "-7"
                                       << "-7";
        QTest::newRow("edit, date") << "edit"
                                    << "Day"
                                    << "13/45/2026"
                                    << "'13/45/2026' is not a valid date and time"
                                    << "12/11/2026"
                                    << "2026-12-11";
        QTest::newRow("memo, date") << "memo"
                                    << "Day"
                                    << "2026-02-30"
                                    << "'2026-02-30' is not a valid date and time"
                                    << "2026-02-28"
                                    << "2026-02-28";
        // A date edit cannot hold a bad text, so this row has none and tests only the good path.
        QTest::newRow("date edit, date") << "date edit"
                                         << "Day" << QString() << QString() << "12/11/2026"
                                         << "2026-12-11";
    }
    void boundControlsWriteOnPost()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fieldName);
        QFETCH(QString, bad);
        QFETCH(QString, message);
        QFETCH(QString, good);
        QFETCH(QString, stored);
        // Under the United States locale 12/11/2026 reads month first, as 11 December, which the
        // field stores as 2026-12-11; the setting holds for the whole process.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TableFolder folder;
        folder.table(QStringLiteral("rec.db"), {"Num INTEGER", "Day TIMESTAMP"}, {{"1", "2026-01-05"}});
        QWidget window;
        Table table(&window);
        table.setAliases(folder.aliases());
        table.setDatabaseName(QStringLiteral("espanol"));
        table.setTableName(QStringLiteral("rec.db"));
        DataSource source(&window);
        source.setDataSet(&table);
        // Exactly one of these three is set, by kind, and control points to that same widget
        // through its TDBControl base.
        QLineEdit* edit = nullptr;
        QPlainTextEdit* memo = nullptr;
        velorin::widgets::TRzDBDateTimeEdit* dateEdit = nullptr;
        velorin::widgets::TDBControl* control = nullptr;
        if (kind == QLatin1String("edit")) {
            auto* c = new TDBEdit(&window);
            edit = c;
            control = c;
        } else if (kind == QLatin1String("memo")) {
            auto* c = new TDBMemo(&window);
            memo = c;
            control = c;
        } else {
            dateEdit = new velorin::widgets::TRzDBDateTimeEdit(&window);
            control = dateEdit;
        }
        control->setDataSource(&source);
        control->setDataField(fieldName);
        window.show();
        table.open();
        table.edit();
        const auto text = [&] {
            return edit ? edit->text() : memo ? memo->toPlainText() : dateEdit->date().toString(Qt::ISODate);
        };
        const QString original = text();
        // Returns the message of whatever post() throws, or an empty string when the post
        // succeeds.
        const auto post = [&] { return errorOf([&] { table.post(); }); };
        if (!bad.isEmpty()) {
            // Setting the text without typing still marks the control as modified.
            if (edit)
                edit->setText(bad);
            else
                memo->setPlainText(bad);
            QVERIFY(control->modified());
            // The refused text fails the post with the engine's message; the table stays in Edit
            // and the control keeps the bad text.
            QCOMPARE(post(), message);
            QCOMPARE(table.state(), velorin::db::DataSetState::Edit);
            QCOMPARE(text(), bad);
            QWidget* w = edit ? static_cast<QWidget*>(edit) : memo;
            // Esc puts the field's value back in the control and clears its modified flag.
            QTest::keyClick(w, Qt::Key_Escape);
            QCOMPARE(text(), original);
            QVERIFY(!control->modified());
        }
        if (edit)
            edit->setText(good);
        else if (memo)
            memo->setPlainText(good);
        else
            dateEdit->setDate(QLocale().toDate(good, QStringLiteral("MM/dd/yyyy")));
        QVERIFY(control->modified());
        QCOMPARE(post(), QString());
        // A good post returns the table to Browse, stores the text in the field's own form and
        // clears the control's modified flag.
        QCOMPARE(table.state(), velorin::db::DataSetState::Browse);
        QCOMPARE(table.fieldByName(fieldName)->asString(), stored);
        QVERIFY(!control->modified());
    }

    void deleteAsksFirst()
    {
        Bound b;
        b.table->open();
        b.table->edit();
        QCOMPARE(b.table->state(), velorin::db::DataSetState::Edit);
        b.table->cancel();
        bool answer = false;
        int asked = 0;
        // The confirmation is asked on each delete while confirming is on, and a false answer
        // keeps the record.
        b.navigator->setDeleteConfirmation([&] {
            ++asked;
            return answer;
        });
        QSignalSpy after(b.navigator, &TDBNavigator::clicked);
        QTest::mouseClick(b.navigator->button(TDBNavigator::nbDelete), Qt::LeftButton);
        QCOMPARE(asked, 1);
        // Even a refused delete emits clicked, yet the count stays at 3.
        QCOMPARE(after.size(), 1);
        QCOMPARE(b.table->recordCount(), 3);
        answer = true;
        QTest::mouseClick(b.navigator->button(TDBNavigator::nbDelete), Qt::LeftButton);
        QCOMPARE(b.table->recordCount(), 2);
        b.navigator->setConfirmDelete(false);
        // With confirmation off, the delete runs without asking, so asked stays at 2 and one
        // record is left.
        QTest::mouseClick(b.navigator->button(TDBNavigator::nbDelete), Qt::LeftButton);
        QCOMPARE(asked, 2);
        QCOMPARE(b.table->recordCount(), 1);
    }

private:
};

VELORIN_TEST_MAIN(TestTDBControls)

#include "test_TDBControls.moc"
