// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "ExpectedErrors.h"
#include "TableFolder.h"
#include "TestMain.h"
#include "db/Table.h"
#include "dictionary/ComboBoxesFrame.h"
#include "dictionary/CustomFramingFrame.h"
#include "dictionary/EditsFrame.h"
#include "runtime/EDatabaseError.h"
#include "shell/MainForm.h"
#include "shell/PageRegistry.h"
#include "widgets/data/TDBEdit.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TDBNavigator.h"
#include "widgets/data/TJvDBFindEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace velorin;
using dictionary::TFmeComboBoxes;
using dictionary::TFmeCustomFraming;
using dictionary::TFmeEdits;
using dictionary::TLookupFrame;
using velorin::testing::ExpectedErrors;
using velorin::tests::errorOf;
using widgets::TDBNavigator;

namespace {

// Sends each character as a key click whose text is the character and whose key is
// Qt::Key_unknown, so the widget receives typed text even for letters such as ñ that have no key
// code of their own.
void type(QWidget* w, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Reads column c of the grid's model row by row, so it returns exactly what the grid would draw;
// an empty model gives an empty list, which the tests compare against QStringList().
QStringList column(const TLookupFrame& page, int c = 0)
{
    QStringList words;
    const auto* m = page.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        words << m->index(r, c).data().toString();
    return words;
}

// Hosts a page the way the main window does: a sheet of 524 x 562 pixels it fills.
struct Host
{
    QWidget sheet;
    // A one-pixel line edit in the sheet's corner that holds the focus once the host is shown, so
    // the focus starts outside the page and a test's later setFocus into the page counts as the
    // focus entering it.
    QLineEdit outside{&sheet};
    QWidget* page;
    // Reparents the page onto the sheet and makes it fill the whole 524 x 562 area, then shows and
    // activates the sheet.
    explicit Host(QWidget* hosted) : page(hosted)
    {
        sheet.resize(524, 562);
        outside.setGeometry(0, 0, 1, 1);
        page->setParent(&sheet);
        page->setGeometry(0, 0, 524, 562);
        sheet.show();
        sheet.activateWindow();
        // Focus changes are only delivered in an active window, so the later focus steps depend on
        // this wait; a failure only warns and lets the test go on.
        if (!QTest::qWaitForWindowActive(&sheet))
            qWarning("sheet not active");
        outside.setFocus();
    }
    // The pages are locals declared before their Host, so the Host is destroyed first; detaching
    // the page keeps the sheet's destructor from deleting a widget that still lives on the stack.
    ~Host() { page->setParent(nullptr); }
};

} // namespace

class TestLookupPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a fresh TableFolder, and VELORIN_ALIASES points at its aliases file, so every
    // page built in the test looks for its tables there.
    void init()
    {
        folder = std::make_unique<TableFolder>();
        qputenv("VELORIN_ALIASES", folder->aliasesIni().toUtf8());
    }
    void cleanup() { folder.reset(); }

    void spanishPageListsAndFilters()
    {
        spanish();
        TFmeCustomFraming page;
        Host host(&page);
        // The headwords sort with case ignored, and ñ comes after n; the memo shows the
        // translation of the first record.
        QCOMPARE(column(page), (QStringList{"acaso", "Casa", "casar", "niño", "ñandú"}));
        QCOMPARE(page.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Espanol"));
        QCOMPARE(page.DBMemo3->toPlainText(), QStringLiteral("perhaps"));
        // Focus entering the page makes the preset the search field.
        page.yulFindEdit1->setFocus();
        QCOMPARE(page.yulFindEdit1->dataField(), QStringLiteral("esp"));
        // "CAS" keeps Casa and casar but not acaso, so the search matches the start of the word
        // and ignores case.
        type(page.yulFindEdit1, QStringLiteral("CAS"));
        QCOMPARE(page.yulFindEdit1->searchInterval(), 400);
        page.yulFindEdit1->RunSearch();
        QCOMPARE(column(page), (QStringList{"Casa", "casar"}));
        QCOMPARE(page.DBMemo3->toPlainText(), QStringLiteral("house"));
        QTest::keyClick(page.DBGrid1, Qt::Key_Down);
        QCOMPARE(page.DBMemo3->toPlainText(), QStringLiteral("to marry"));
        page.yulFindEdit1->selectAll();
        type(page.yulFindEdit1, QStringLiteral("zz"));
        page.yulFindEdit1->RunSearch();
        // A search with no hits leaves an empty grid, an empty memo and every move button of the
        // navigator disabled.
        QCOMPARE(column(page), QStringList());
        QCOMPARE(page.DBMemo3->toPlainText(), QString());
        for (auto b :
             {TDBNavigator::nbFirst, TDBNavigator::nbPrior, TDBNavigator::nbNext, TDBNavigator::nbLast})
            QVERIFY(!page.DBNavigator1->button(b)->isEnabled());
    }

    void hostedGeometry()
    {
        spanish();
        TFmeCustomFraming page;
        Host host(&page);
        // These sizes and positions hold only inside the 524 x 562 sheet that Host provides.
        QCOMPARE(page.TabSheet4->size(), QSize(520, 533));
        QCOMPARE(page.DBGrid1->geometry(), QRect(11, 75, 312, 425));
        QCOMPARE(page.DBMemo3->geometry(), QRect(336, 64, 180, 473));
        english();
        TFmeEdits edits;
        Host host2(&edits);
        QCOMPARE(edits.DBGrid1->size(), QSize(310, 425));
        QCOMPARE(edits.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("English"));
        QCOMPARE(edits.RzPageControl1->tabText(0), QStringLiteral("English-Espanol"));
    }

    void resetOnBothPages()
    {
        spanish();
        TFmeCustomFraming page;
        Host host(&page);
        page.yulFindEdit1->setFocus();
        type(page.yulFindEdit1, QStringLiteral("cas"));
        page.yulFindEdit1->RunSearch();
        QCOMPARE(column(page).size(), 2);
        // Reached with Tab, pressed with the space bar, though the grid covers it.
        while (QApplication::focusWidget() != page.RzBitBtn1)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(page.RzBitBtn1, Qt::Key_Space);
        QCOMPARE(page.yulFindEdit1->text(), QString());
        // Reset on this page clears the search text and shows all five rows again, with the cursor
        // on the first row.
        QCOMPARE(column(page).size(), 5);
        QCOMPARE(page.Table2->currentRow(), 0);

        english();
        TFmeEdits edits;
        Host host2(&edits);
        edits.yulFindEdit1->setFocus();
        type(edits.yulFindEdit1, QStringLiteral("ho"));
        edits.yulFindEdit1->RunSearch();
        QCOMPARE(column(edits), QStringList{"house"});
        QTest::mouseClick(edits.RzBitBtn1, Qt::LeftButton);
        // On the English page a click on the same button leaves the search text and the filtered
        // rows unchanged.
        QCOMPARE(edits.yulFindEdit1->text(), QStringLiteral("ho"));
        QCOMPARE(column(edits), QStringList{"house"});
    }

    void typingAfterChoosingALookupPageReachesItsSearchBox_data()
    {
        QTest::addColumn<QString>("toolButton");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // Each row opens a page either through a named toolbar button or through a Demo menu item;
        // the other column stays empty.
        QTest::newRow("toolbar Espanol English") << "RzBitBtn1" << QString() << "cas"
                                                 << "Casa";
        QTest::newRow("toolbar English Espanol") << "RzBitBtn2" << QString() << "ho"
                                                 << "house";
        QTest::newRow("Demo > Custom Framing") << QString() << "Custom Framing"
                                               << "ni"
                                               << "niño";
        QTest::newRow("Demo > Cari Raporlar") << QString() << "Cari Raporlar"
                                              << "do"
                                              << "dog";
    }
    void typingAfterChoosingALookupPageReachesItsSearchBox()
    {
        QFETCH(QString, toolButton);
        QFETCH(QString, menuItem);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        // Both tables are made, because the window may open either page.
        spanish();
        english();
        // A temporary directory gives the window a fresh settings file on each run.
        QTemporaryDir settings;
        shell::PageRegistry registry;
        registry.addPage(QStringLiteral("TFmeCustomFraming"),
                         [] { return std::make_unique<TFmeCustomFraming>(); });
        registry.addPage(QStringLiteral("TFmeEdits"), [] { return std::make_unique<TFmeEdits>(); });
        shell::TfrmMain window(registry, settings.filePath(QStringLiteral("velorin.ini")));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Clicks the tool button when one is named; otherwise it triggers each Demo action whose
        // text, with the '&' mnemonic markers removed, equals menuItem.
        const auto ask = [&] {
            if (!toolButton.isEmpty()) {
                auto* button = window.findChild<QToolButton*>(toolButton);
                QVERIFY(button && button->isVisible());
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                return;
            }
            QMenu* demo = window.findChild<QMenu*>(QStringLiteral("mnuDemo"));
            for (QAction* action : demo->actions()) {
                if (action->text().remove(QLatin1Char('&')) == menuItem)
                    action->trigger();
            }
        };
        ask();
        auto* page = window.pgcWorkArea()->currentWidget()->findChild<TLookupFrame*>();
        QVERIFY(page);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->yulFindEdit1));
        // The focus entered the page: its field selector lists the fields, the search box has one.
        QVERIFY(page->ComboBox1->count() > 0);
        QVERIFY(!page->yulFindEdit1->dataField().isEmpty());
        // The typed strings are plain ASCII, so toLatin1 gives the right key for each character.
        for (const QChar c : typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCOMPARE(page->yulFindEdit1->text(), typed);
        page->yulFindEdit1->RunSearch();
        QCOMPARE(column(*page).value(0), found);
        // The Tab order stays as designed: from the search box to Reset.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->RzBitBtn1));
        // Asked for again after another page, the search box has the focus again.
        window.action(shell::TfrmMain::tabWelcome)->trigger();
        ask();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->yulFindEdit1));
    }

    void tabOrder()
    {
        spanish();
        TFmeCustomFraming page;
        Host host(&page);
        page.DBGrid1->setFocus();
        QStringList order;
        // The grid plus eight Tab presses; the two memos without an object name are recorded as
        // "memo".
        for (int i = 0; i < 9; ++i) {
            QWidget* w = QApplication::focusWidget();
            order << (w->objectName().isEmpty() ? QStringLiteral("memo") : w->objectName());
            QTest::keyClick(w, Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"DBGrid1", "ComboBox1", "CheckBox1", "CheckBox2", "yulFindEdit1",
                                     "RzBitBtn1", "memo", "memo", "DBMemo3"}));
        QVERIFY(!page.CheckBox1->isChecked());
        QVERIFY(page.CheckBox2->isChecked());
    }

    void frameShowAppendsOnEveryEntry()
    {
        spanish({"Esp VARCHAR(40)", "Eng VARCHAR(200)", "Notes VARCHAR(10)"});
        TFmeCustomFraming page;
        Host host(&page);
        // Before the focus enters, the selector holds only the preset "esp".
        QCOMPARE(page.ComboBox1->count(), 1);
        page.yulFindEdit1->setFocus();
        // Each time the focus enters the page, the table's field names are appended again: the
        // first entry gives 1 + 3 = 4 items, leaving and coming back gives 7, and the click below
        // gives 10.
        host.outside.setFocus();
        page.DBGrid1->setFocus();
        QStringList items;
        for (int i = 0; i < page.ComboBox1->count(); ++i)
            items << page.ComboBox1->itemText(i);
        QCOMPARE(items, (QStringList{"esp", "Esp", "Eng", "Notes", "Esp", "Eng", "Notes"}));
        // The appended names never change the selection, so the index stays on the preset.
        QCOMPARE(page.ComboBox1->currentIndex(), 0);
        // A click on the page's own surface runs it too.
        QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(page.ComboBox1->count(), 10);
    }

    void translationFieldChosenFromTheKeyboard()
    {
        spanish();
        TFmeCustomFraming page;
        Host host(&page);
        // Entering the page appends Esp and Eng after the preset "esp", so two Down presses from
        // index 0 land on index 2, "Eng".
        page.ComboBox1->setFocus(); // entering the page appends Esp, Eng
        QTest::keyClick(page.ComboBox1, Qt::Key_Down);
        QTest::keyClick(page.ComboBox1, Qt::Key_Down);
        QCOMPARE(page.ComboBox1->currentText(), QStringLiteral("Eng"));
        QCOMPARE(page.yulFindEdit1->dataField(), QStringLiteral("Eng"));
        page.yulFindEdit1->setFocus();
        type(page.yulFindEdit1, QStringLiteral("HOU"));
        page.yulFindEdit1->RunSearch();
        // Searching on Eng for "HOU" finds the record whose translation is "house", and the grid
        // shows its headword, Casa.
        QCOMPARE(column(page), QStringList{"Casa"});
        // Leaving and coming back returns to the headword without searching again.
        host.outside.setFocus();
        page.yulFindEdit1->setFocus();
        // Coming back resets the search field to the preset but does not run the search again, so
        // the filtered list stays.
        QCOMPARE(page.yulFindEdit1->dataField(), QStringLiteral("esp"));
        QCOMPARE(column(page), QStringList{"Casa"});
    }

    void headwordFieldInCapitals()
    {
        // The headword field is named ESP and the translation field eng, yet the preset "esp" and
        // the memo bound to Eng both find their fields, so field names match with case ignored.
        folder->dictionary(QStringLiteral("esptoeng.db"), QStringLiteral("ESP"), QStringLiteral("eng"),
                           {{"casa", "house"}, {"perro", "dog"}});
        TFmeCustomFraming page;
        Host host(&page);
        QCOMPARE(column(page), (QStringList{"casa", "perro"}));
        page.yulFindEdit1->setFocus();
        type(page.yulFindEdit1, QStringLiteral("pe"));
        page.yulFindEdit1->RunSearch();
        QCOMPARE(column(page), QStringList{"perro"});
        QCOMPARE(page.DBMemo3->toPlainText(), QStringLiteral("dog"));
    }

    void emptyTable()
    {
        // A table with the right fields but no rows.
        folder->dictionary(QStringLiteral("esptoeng.db"), QStringLiteral("Esp"), QStringLiteral("Eng"), {});
        TFmeCustomFraming page;
        Host host(&page);
        QCOMPARE(page.DBGrid1->model()->rowCount(), 0);
        QCOMPARE(page.DBMemo3->toPlainText(), QString());
        for (auto b :
             {TDBNavigator::nbFirst, TDBNavigator::nbPrior, TDBNavigator::nbNext, TDBNavigator::nbLast})
            QVERIFY(!page.DBNavigator1->button(b)->isEnabled());
    }

    void missingAliasOrTableThenRetry()
    {
        // An aliases path that does not exist makes the page's constructor throw EDatabaseError.
        qputenv("VELORIN_ALIASES", QByteArray("/nonexistent/aliases.ini"));
        QVERIFY_THROWS_EXCEPTION(velorin::EDatabaseError, TFmeCustomFraming());
        qputenv("VELORIN_ALIASES", folder->aliasesIni().toUtf8());
        // With the real aliases file but no esptoeng table yet, the error names the missing table.
        const QString error = errorOf<velorin::EDatabaseError>([] { TFmeCustomFraming page; });
        QVERIFY2(error.contains(QStringLiteral("esptoeng")), qPrintable(error));
        spanish();
        // After a failed attempt, a page made once the table exists loads all five rows.
        TFmeCustomFraming page;
        QCOMPARE(page.DBGrid1->model()->rowCount(), 5);
    }

    void missingBoundField()
    {
        folder->dictionary(QStringLiteral("esptoeng.db"), QStringLiteral("Esp"), QStringLiteral("English"),
                           {{"casa", "house"}});
        // A memo bound to a field the table lacks stops construction with this exact message.
        QCOMPARE(errorOf<velorin::EDatabaseError>([] { TFmeCustomFraming page; }),
                 QStringLiteral("DBMemo3: Field 'Eng' not found"));
        // A missing grid column field only leaves the column empty.
        folder->dictionary(QStringLiteral("engtoesp.db"), QStringLiteral("Word"), QStringLiteral("Espanol"),
                           {{"house", "casa"}});
        // The grid's missing field does not stop construction: the one row is shown with an empty
        // cell.
        TFmeEdits edits;
        QCOMPARE(edits.DBGrid1->model()->rowCount(), 1);
        QCOMPARE(column(edits), QStringList{QString()});
        // Entering the page finds no field for the preset: the box's error is reported.
        Host host(&edits);
        // The error raised when the focus enters the page is taken from here and compared, instead
        // of failing the test.
        ExpectedErrors errors;
        edits.yulFindEdit1->setFocus();
        QCOMPARE(errors.take(), QStringList{"yulFindEdit1: Field 'english' not found"});
    }

    void blackMemosNeverShowText()
    {
        spanish();
        TFmeCustomFraming page;
        Host host(&page);
        // Typed text never appears in this memo, and its base color is the page's text color.
        page.memoUnderLabel->setFocus();
        type(page.memoUnderLabel, QStringLiteral("x"));
        QCOMPARE(page.memoUnderLabel->toPlainText(), QString());
        QCOMPARE(page.memoUnderLabel->palette().color(QPalette::Base),
                 page.palette().color(QPalette::WindowText));
        english();
        TFmeEdits edits;
        Host host2(&edits);
        edits.DBMemo2->setFocus();
        type(edits.DBMemo2, QStringLiteral("x"));
        QCOMPARE(edits.DBMemo2->toPlainText(), QString());
    }

    void wordEntryPage()
    {
        // No table file exists: the page is made all the same.
        TFmeComboBoxes page;
        Host host(&page);
        // The content is taller than the scroll area but not wider, so only the vertical scroll
        // bar shows.
        QVERIFY(page.scrollArea->verticalScrollBar()->isVisible());
        QVERIFY(!page.scrollArea->horizontalScrollBar()->isVisible());
        QCOMPARE(page.content->childAt(250, 300), page.Panel1);
        page.DBEdit1->setFocus();
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            QWidget* w = QApplication::focusWidget();
            order << w->objectName();
            type(w, QStringLiteral("a"));
            QCOMPARE(static_cast<QLineEdit*>(w)->text(), QString());
            QTest::keyClick(w, Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4"}));
        for (int i = 0; i < TDBNavigator::kButtonCount; ++i) {
            QVERIFY(!page.DBNavigator1->button(TDBNavigator::NavigateButton(i))->isEnabled());
            QVERIFY(!page.DBNavigator2->button(TDBNavigator::NavigateButton(i))->isEnabled());
        }
        // Besides being disabled, the first navigator's delete button is hidden.
        QVERIFY(!page.DBNavigator1->button(TDBNavigator::nbDelete)->isVisible());
    }

private:
    // Makes esptoeng.db with the five headwords in the order they are inserted; each row is padded
    // with "x" until it has one value for each column, so three columns give every row one "x".
    void spanish(const QStringList& columns = {"Esp VARCHAR(40)", "Eng VARCHAR(200)"})
    {
        std::vector<QStringList> rows = {{"acaso", "perhaps"},
                                         {"Casa", "house"},
                                         {"casar", "to marry"},
                                         {"niño", "child"},
                                         {"ñandú", "rhea"}};
        for (QStringList& r : rows)
            while (r.size() < columns.size())
                r << QStringLiteral("x");
        folder->table(QStringLiteral("esptoeng.db"), columns, rows);
    }
    // Makes engtoesp.db with two words, headword field English and translation field Espanol.
    void english()
    {
        folder->dictionary(QStringLiteral("engtoesp.db"), QStringLiteral("English"),
                           QStringLiteral("Espanol"), {{"house", "casa"}, {"dog", "perro"}});
    }

    // Made in init and reset in cleanup, so no table outlives its test.
    std::unique_ptr<TableFolder> folder;
};

VELORIN_TEST_MAIN(TestLookupPages)

#include "test_LookupPages.moc"
