// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "ManualClock.h"
#include "TableFolder.h"
#include "TestMain.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EConvertError.h"
#include "runtime/EDatabaseError.h"
#include "widgets/core/TApplication.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBGridModel.h"
#include "widgets/data/TJvDBFindEdit.h"
#include "widgets/platform/Clock.h"

#include <QTest>
#include <memory>

using velorin::db::DataSource;
using velorin::db::Table;
using velorin::testing::ManualClock;
using velorin::tests::errorOf;
using velorin::widgets::Clock;
using velorin::widgets::TApplication;
using velorin::widgets::TDBGrid;
using velorin::widgets::TJvDBFindEdit;

namespace {

// Headwords chosen to separate case folding from accent folding: mixed case, ñ, á/Á and é, one
// null headword, and two date-shaped entries that the date rewrite can hit. An unfiltered grid
// shows all 13 rows, the null one included.
const std::vector<std::pair<QString, QString>> kWords = {
    {QStringLiteral("acaso"), QStringLiteral("perhaps")},
    {QStringLiteral("Casa"), QStringLiteral("house")},
    {QStringLiteral("casar"), QStringLiteral("to marry")},
    {QStringLiteral("cascada"), QStringLiteral("waterfall")},
    {QStringLiteral("caña"), QStringLiteral("cane")},
    {QStringLiteral("cañón"), QStringLiteral("canyon")},
    {QStringLiteral("canción"), QStringLiteral("song")},
    {QStringLiteral("Ángel"), QStringLiteral("angel")},
    {QStringLiteral("ángulo"), QStringLiteral("angle")},
    {QStringLiteral("éxito"), QStringLiteral("success")},
    {QString(), QStringLiteral("nothing")},
    {QStringLiteral("1/2/2005"), QStringLiteral("a date")},
    {QStringLiteral("1/2/05"), QStringLiteral("short date")},
};

// Sends text the way typing does, one key at a time, also for letters beyond ASCII.
void type(QWidget* w, const QString& text)
{
    // Each QChar is one UTF-16 unit and goes out as the text of a Qt::Key_unknown click, so the
    // box receives text input rather than a key code.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// A dictionary table on a grid and a search box, as the lookup pages use them.
struct Lookup
{
    // Declared first, so it is built before the window and destroyed after it, together with the
    // dictionary files the table reads.
    TableFolder folder;
    // Parent of the table, source, grid and box, which are deleted along with it; the raw pointers
    // below do not own anything.
    std::unique_ptr<QWidget> window;
    Table* table = nullptr;
    DataSource* source = nullptr;
    TDBGrid* grid = nullptr;
    TJvDBFindEdit* box = nullptr;

    // The table is opened before the field is named, and missingFieldIsReportedWithTheBoxName
    // relies on setDataField reporting an unknown name against this open table.
    explicit Lookup(const std::vector<std::pair<QString, QString>>& words = kWords,
                    const QString& headword = QStringLiteral("Esp"))
    {
        folder.dictionary(QStringLiteral("esptoeng.db"), headword, QStringLiteral("Eng"), words);
        window = std::make_unique<QWidget>();
        window->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        table = new Table(window.get());
        table->setAliases(folder.aliases());
        table->setDatabaseName(QStringLiteral("espanol"));
        table->setTableName(QStringLiteral("esptoeng.db"));
        source = new DataSource(window.get());
        source->setDataSet(table);
        grid = new TDBGrid(window.get());
        grid->setObjectName(QStringLiteral("DBGrid1"));
        // The grid has a single column bound to Esp, so shown() reads only headwords.
        grid->setColumns({{QStringLiteral("Esp"), QStringLiteral("Espanol")}});
        grid->setDataSource(source);
        grid->setGeometry(0, 30, 300, 300);
        box = new TJvDBFindEdit(window.get());
        box->setObjectName(QStringLiteral("yulFindEdit1"));
        box->setDataSource(source);
        box->setGeometry(0, 0, 300, 24);
        table->open();
        box->setDataField(headword);
        window->show();
        box->setFocus();
    }

    // Reads column 0 of every grid row, so it lists the headwords that passed the current filter,
    // in table order; the null headword comes back as an empty string.
    QStringList shown() const
    {
        QStringList words;
        const auto* model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r)
            words << model->index(r, 0).data().toString();
        return words;
    }
    // Clearing and running first drops any earlier filter, so each call starts from the whole
    // table; RunSearch is then called directly instead of waiting for the pause timer.
    void search(const QString& text)
    {
        box->clear();
        box->RunSearch();
        type(box, text);
        box->RunSearch();
    }
};

// The application's clock replaced by one the test steps, for one test function.
struct SteppedTime
{
    // Shared with the application as its Clock service, so advance() here drives the box's pause
    // timer.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Declared before Lookup in a test, it is installed before the box exists and removed only
    // after the box is gone.
    SteppedTime() { TApplication::instance()->setService<Clock>(clock); }
    // Resetting to nullptr means later tests do not keep a clock that nobody steps.
    ~SteppedTime() { TApplication::instance()->setService<Clock>(nullptr); }
};

class TestTJvDBFindEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows pin down the rule as a case-insensitive prefix test on the whole headword: "caÑ"
    // finds caña but "can" skips it, "a" skips Ángel, "aso" finds nothing mid-word, and "casarse"
    // matches no shorter headword.
    void filtering_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const QStringList cas = {QStringLiteral("Casa"), QStringLiteral("casar"), QStringLiteral("cascada")};
        QTest::newRow("lower case") << QStringLiteral("cas") << cas;
        QTest::newRow("upper case") << QStringLiteral("CAS") << cas;
        QTest::newRow("mixed case") << QStringLiteral("cAs") << cas;
        QTest::newRow("whole word") << QStringLiteral("casa")
                                    << QStringList{QStringLiteral("Casa"), QStringLiteral("casar")};
        QTest::newRow("ñ") << QStringLiteral("caÑ")
                           << QStringList{QStringLiteral("caña"), QStringLiteral("cañón")};
        QTest::newRow("ñ is not n") << QStringLiteral("can") << QStringList{QStringLiteral("canción")};
        QTest::newRow("á finds Á and á")
            << QStringLiteral("á") << QStringList{QStringLiteral("Ángel"), QStringLiteral("ángulo")};
        QTest::newRow("á is not a") << QStringLiteral("a") << QStringList{QStringLiteral("acaso")};
        QTest::newRow("é") << QStringLiteral("ÉX") << QStringList{QStringLiteral("éxito")};
        QTest::newRow("middle of a word") << QStringLiteral("aso") << QStringList();
        QTest::newRow("longer than the headword") << QStringLiteral("casarse") << QStringList();
        QTest::newRow("nothing begins so") << QStringLiteral("zz") << QStringList();
    }
    void filtering()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        Lookup l;
        l.search(text);
        QCOMPARE(l.shown(), expected);
        // The cursor is on the first remaining row when something matches, and at -1 when the
        // filter leaves no rows.
        QCOMPARE(l.table->currentRow(), expected.isEmpty() ? -1 : 0);
    }

    // "ca" matches Casa, casar, cascada, caña, cañón and canción, giving 6. "cas" leaves 3 and
    // "casc" leaves 1. Two backspaces bring back 6, which shows that each run tests all records
    // and not only the previous result.
    void eachSearchRetestsTheWholeText()
    {
        Lookup l;
        type(l.box, QStringLiteral("ca"));
        l.box->RunSearch();
        QCOMPARE(l.shown().size(), 6);
        type(l.box, QStringLiteral("s"));
        l.box->RunSearch();
        QCOMPARE(l.shown().size(), 3);
        type(l.box, QStringLiteral("c"));
        l.box->RunSearch();
        QCOMPARE(l.shown(), QStringList{QStringLiteral("cascada")});
        QTest::keyClick(l.box, Qt::Key_Backspace);
        QTest::keyClick(l.box, Qt::Key_Backspace);
        l.box->RunSearch();
        QCOMPARE(l.shown().size(), 6);
    }

    // The pause is 400 before the first search. After a search has run on text it is 100, and once
    // the box is emptied it is 400 again. Clearing the box alone already leaves a search pending.
    void pauseTimer()
    {
        Lookup l;
        QVERIFY(!l.box->searchPending());
        QCOMPARE(l.box->searchInterval(), 400);
        type(l.box, QStringLiteral("c"));
        QVERIFY(l.box->searchPending());
        QCOMPARE(l.box->searchInterval(), 400);
        l.box->RunSearch();
        QVERIFY(!l.box->searchPending());
        QCOMPARE(l.box->searchInterval(), 100);
        type(l.box, QStringLiteral("a"));
        QCOMPARE(l.box->searchInterval(), 100);
        l.box->RunSearch();
        // Emptying the box brings the first pause back.
        l.box->clear();
        QVERIFY(l.box->searchPending());
        QCOMPARE(l.box->searchInterval(), 400);
        type(l.box, QStringLiteral("c"));
        QCOMPARE(l.box->searchInterval(), 400);
    }

    // "ca" and then "s" 300 ms later restart the 400 pause, so 399 ms after "s" all 13 rows still
    // show and at 400 the "cas" filter leaves 3. "c" then waits only 100. Deleting the whole text
    // waits 400 again, shows every row, stops all timers and leaves neither a filter nor a hook.
    void timerFiresOnePauseAfterTheLastChange()
    {
        SteppedTime time;
        Lookup l;
        type(l.box, QStringLiteral("ca"));
        time.clock->advance(300);
        type(l.box, QStringLiteral("s")); // every change starts the pause again
        time.clock->advance(399);
        QCOMPARE(l.shown().size(), kWords.size());
        time.clock->advance(1);
        QCOMPARE(l.shown().size(), 3);
        type(l.box, QStringLiteral("c"));
        time.clock->advance(99);
        QCOMPARE(l.shown().size(), 3);
        time.clock->advance(1);
        QCOMPARE(l.shown().size(), 1);
        l.table->moveToRow(0);
        l.box->selectAll();
        QTest::keyClick(l.box, Qt::Key_Delete);
        time.clock->advance(399);
        QCOMPARE(l.shown().size(), 1);
        time.clock->advance(1);
        QCOMPARE(l.shown().size(), int(kWords.size()));
        QVERIFY(!l.box->searchPending());
        QCOMPARE(time.clock->runningTimers(), 0);
        QCOMPARE(l.table->currentRow(), 0);
        QVERIFY(!l.table->filtered());
        QVERIFY(!l.table->onFilterRecord());
    }

    // The search installs its own hook but still calls the table's saved one and keeps a record
    // only if both accept it. Clearing gives the saved hook and flag back.
    void emptyTextRestoresTheSavedHookAndFlag()
    {
        Lookup l;
        // A hook of the table's own that hides the headwords beginning with "casc".
        int calls = 0;
        velorin::db::FilterRecordHook own;
        own.procedure = &calls;
        Table* t = l.table;
        own.callback = [&calls, t](Table&, bool& accept) {
            ++calls;
            accept = !t->fieldByName(QStringLiteral("Esp"))->asString().startsWith(QStringLiteral("casc"));
        };
        l.table->setOnFilterRecord(own);
        l.table->setFiltered(true);
        // Reset because turning the filter on may already have called the hook, and only calls
        // made during the search are meant to count.
        calls = 0;
        l.search(QStringLiteral("cas"));
        QVERIFY(calls > 0);
        QCOMPARE(l.shown(), (QStringList{QStringLiteral("Casa"), QStringLiteral("casar")}));
        // A different procedure shows that the box's hook is installed in place of the saved one.
        QVERIFY(l.table->onFilterRecord().procedure != &calls);
        l.box->clear();
        l.box->RunSearch();
        QCOMPARE(l.table->onFilterRecord().procedure, static_cast<const void*>(&calls));
        QVERIFY(l.table->filtered());
        // Only cascada is hidden by the saved hook, since the null headword does not start with
        // "casc", so 13 - 1 = 12 rows show.
        QCOMPARE(l.shown().size(), int(kWords.size()) - 1);
    }

    // Lookup starts with no hook of its own, so after either event the table has no hook, is
    // unfiltered and lists every row.
    void hookGoesBackWhenTheBoxIsDestroyedOrTheTableCloses()
    {
        {
            Lookup l;
            l.search(QStringLiteral("cas"));
            QVERIFY(l.table->filtered());
            delete l.box;
            QVERIFY(!l.table->onFilterRecord());
            QVERIFY(!l.table->filtered());
            QCOMPARE(l.shown().size(), int(kWords.size()));
        }
        {
            Lookup l;
            l.search(QStringLiteral("cas"));
            l.table->close();
            QVERIFY(!l.table->onFilterRecord());
            QVERIFY(!l.table->filtered());
            l.table->open();
            QCOMPARE(l.shown().size(), int(kWords.size()));
        }
    }

    // ClearSearch on text empties the box, shows every row and moves to the first at once, but
    // leaves the 400 ms search pending, and only that run removes the hook.
    void clearSearch()
    {
        Lookup l;
        l.search(QStringLiteral("cas"));
        l.table->moveToRow(2);
        l.box->ClearSearch();
        QCOMPARE(l.box->text(), QString());
        QCOMPARE(l.shown().size(), int(kWords.size()));
        QCOMPARE(l.table->currentRow(), 0);
        QVERIFY(l.box->searchPending());
        QCOMPARE(l.box->searchInterval(), 400);
        l.box->RunSearch();
        QVERIFY(!l.table->onFilterRecord());
        // With the box already empty only the filter is switched off; the cursor goes first.
        l.table->moveToRow(3);
        l.box->ClearSearch();
        QVERIFY(!l.box->searchPending());
        QCOMPARE(l.table->currentRow(), 0);
    }

    // On a closed table RunSearch ends before searching, so the interval stays at the first pause
    // and no hook is installed.
    void noFieldOrClosedTableEndsEarly()
    {
        Lookup l;
        l.table->close();
        type(l.box, QStringLiteral("cas"));
        l.box->RunSearch();
        QCOMPARE(l.box->searchInterval(), 400);
        QVERIFY(!l.table->onFilterRecord());
    }

    // The error carries the box's object name. The bad name is kept while field() stays null, and
    // searching then filters nothing and keeps the 400 pause.
    void missingFieldIsReportedWithTheBoxName()
    {
        Lookup l;
        QCOMPARE(errorOf<velorin::EDatabaseError>([&] { l.box->setDataField(QStringLiteral("Tarih")); }),
                 QStringLiteral("yulFindEdit1: Field 'Tarih' not found"));
        QCOMPARE(l.box->dataField(), QStringLiteral("Tarih"));
        QVERIFY(!l.box->field());
        type(l.box, QStringLiteral("cas"));
        l.box->RunSearch();
        QCOMPARE(l.shown().size(), int(kWords.size()));
        QCOMPARE(l.box->searchInterval(), 400);
        // An empty name is ignored.
        l.box->setDataField(QString());
        QCOMPARE(l.box->dataField(), QStringLiteral("Tarih"));
    }

    // A search on Eng leaves every row shown, yet the pause drops to 100. Unlike the closed-table
    // and missing-field cases, this run counts as a search.
    void largeObjectFieldIsNotSearched()
    {
        Lookup l;
        l.box->setDataField(QStringLiteral("Eng"));
        l.search(QStringLiteral("zzz"));
        QCOMPARE(l.shown().size(), int(kWords.size()));
        QCOMPARE(l.box->searchInterval(), 100);
    }

    // Text read as a date in the box locale's order is searched as that locale's short date. Text
    // with month over 12, day over 31, a year before 1970, other than two separators, non-integer
    // parts or letters is searched as typed.
    void dateStep_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("searched"); // the rewritten search text; empty when untouched
        QTest::newRow("m/d/y rewritten to the short date") << "en_US"
                                                           << "1/2/2005"
                                                           << "1/2/05";
        QTest::newRow("month out of range") << "en_US"
                                            << "13/2/2005"
                                            << "";
        QTest::newRow("day out of range") << "en_US"
                                          << "1/32/2005"
                                          << "";
        QTest::newRow("year before 1970") << "en_US"
                                          << "1/2/1969"
                                          << "";
        QTest::newRow("one separator") << "en_US"
                                       << "1/2"
                                       << "";
        QTest::newRow("three separators") << "en_US"
                                          << "1/2/3/2005"
                                          << "";
        QTest::newRow("fraction is no whole number") << "en_US"
                                                     << "1.5/2/2005"
                                                     << "";
        QTest::newRow("exponent is no whole number") << "en_US"
                                                     << "1/2/2e3"
                                                     << "";
        QTest::newRow("word") << "en_US"
                              << "casa"
                              << "";
        QTest::newRow("day-month order reads the same numbers as day first") << "es_ES"
                                                                             << "1/2/2005"
                                                                             << "1/2/05";
        QTest::newRow("German separator") << "de_DE"
                                          << "3.4.2005"
                                          << "03.04.05";
        QTest::newRow("German: slash is no separator") << "de_DE"
                                                       << "1/2/2005"
                                                       << "";
    }
    // Only the searched text is rewritten, and the box keeps what was typed. For en_US "1/2/2005"
    // the search uses "1/2/05", which matches the headword "1/2/05" but not "1/2/2005".
    void dateStep()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, searched);
        Lookup l;
        l.box->setLocale(QLocale(locale));
        l.search(text);
        QCOMPARE(l.box->text(), text);
        // The rewritten text is what the headwords are tested against.
        const QString expected = searched.isEmpty() ? text : searched;
        QStringList want;
        for (const auto& [word, meaning] : kWords)
            if (!word.isEmpty() && word.toUpper().startsWith(expected.toUpper()))
                want << word;
        QCOMPARE(l.shown(), want);
    }

    // In the German order "12.31.2005" puts 31 in the month place, so RunSearch throws. The
    // earlier "ca" filter stays in place and nothing is left pending.
    void dateInvalidInTheSystemOrder()
    {
        Lookup l;
        l.box->setLocale(QLocale(QLocale::German, QLocale::Germany));
        l.search(QStringLiteral("ca"));
        const QStringList before = l.shown();
        l.box->selectAll();
        type(l.box, QStringLiteral("12.31.2005"));
        QCOMPARE(errorOf<velorin::EConvertError>([&] { l.box->RunSearch(); }),
                 QStringLiteral("'12.31.2005' is not a valid date"));
        QVERIFY(!l.box->searchPending());
        QCOMPARE(l.shown(), before);
        QVERIFY(l.table->filtered());
    }

    // inputMaskFor drops the leading '!' and the middle field, turns each 9 into 0, puts the given
    // date separator in place of '/' and keeps '_' as the blank; an empty mask gives an empty
    // mask.
    void editMask()
    {
        QCOMPARE(TJvDBFindEdit::inputMaskFor(QStringLiteral("!99/99/9999;1;_"), u'/', u':'),
                 QStringLiteral("00/00/0000;_"));
        QCOMPARE(TJvDBFindEdit::inputMaskFor(QStringLiteral("!99/99/9999;1;_"), u'.', u':'),
                 QStringLiteral("00.00.0000;_"));
        QCOMPARE(TJvDBFindEdit::inputMaskFor(QString(), u'/', u':'), QString());
        Lookup l;
        l.box->setEditMask(QStringLiteral("!99/99/9999;1;_"));
        QCOMPARE(l.box->inputMask(), QStringLiteral("00/00/0000;_"));
        l.box->setEditMask(QString());
        QCOMPARE(l.box->inputMask(), QString());
    }

    void dateFieldRejectsNonDates()
    {
        Lookup l;
        // A second table in the same folder, reached through the same aliases and database name.
        l.folder.table(QStringLiteral("visits.db"),
                       {QStringLiteral("Tarih TIMESTAMP"), QStringLiteral("Note VARCHAR(10)")},
                       {{QStringLiteral("2005-01-02T00:00:00"), QStringLiteral("a")}});
        Table visits;
        visits.setAliases(l.folder.aliases());
        visits.setDatabaseName(QStringLiteral("espanol"));
        visits.setTableName(QStringLiteral("visits.db"));
        DataSource source;
        source.setDataSet(&visits);
        // Declared after visits and source, so it is destroyed before them.
        TJvDBFindEdit box;
        box.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        box.setDataSource(&source);
        visits.open();
        box.setDataField(QStringLiteral("tarih"));
        // "abc" on a TIMESTAMP field sets no filter, yet the run counts as a search, since the
        // pause drops to 100.
        box.setText(QStringLiteral("abc"));
        box.RunSearch();
        QVERIFY(!visits.filtered());
        QCOMPARE(box.searchInterval(), 100);
        box.setText(QStringLiteral("1/2/2005"));
        box.RunSearch();
        QVERIFY(visits.filtered());
    }

    // The engine scans the column itself unless a saved hook must run first; both ways
    // must list the same headwords.
    void columnScanAgreesWithTheHook_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // A headword whose first character lies outside the BMP and so takes two UTF-16 units.
        const QString clef = QString::fromUcs4(U"\U0001D11Eclave");
        QTest::newRow("ñ") << QStringLiteral("cañ")
                           << QStringList{QStringLiteral("caña"), QStringLiteral("cañón")};
        QTest::newRow("á") << QStringLiteral("Á")
                           << QStringList{QStringLiteral("Ángel"), QStringLiteral("ángulo")};
        QTest::newRow("longer than every headword") << QStringLiteral("cascadas") << QStringList();
        QTest::newRow("beyond the BMP") << QString::fromUcs4(U"\U0001D11E") << QStringList{clef};
        QTest::newRow("one letter") << QStringLiteral("c")
                                    << QStringList{QStringLiteral("Casa"),    QStringLiteral("casar"),
                                                   QStringLiteral("cascada"), QStringLiteral("caña"),
                                                   QStringLiteral("cañón"),   QStringLiteral("canción")};
    }
    // fast has no hook, so the column is scanned directly. slow has a saved accept-all hook with
    // filtering on, so every record goes through it. setText puts the whole text, surrogate pairs
    // included, in at once.
    void columnScanAgreesWithTheHook()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        auto words = kWords;
        words.emplace_back(QString::fromUcs4(U"\U0001D11Eclave"), QStringLiteral("clef"));
        Lookup fast(words);
        fast.box->setText(text);
        fast.box->RunSearch();
        QCOMPARE(fast.shown(), expected);

        Lookup slow(words);
        int calls = 0;
        velorin::db::FilterRecordHook all;
        all.procedure = &calls;
        all.callback = [&calls](Table&, bool& accept) {
            ++calls;
            accept = true;
        };
        slow.table->setOnFilterRecord(all);
        slow.table->setFiltered(true);
        calls = 0;
        slow.box->setText(text);
        slow.box->RunSearch();
        QVERIFY(calls >= int(words.size())); // the saved hook ran for every record
        QCOMPARE(slow.shown(), expected);
    }

private:
};

VELORIN_TEST_MAIN(TestTJvDBFindEdit)

#include "test_TJvDBFindEdit.moc"
