// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// The dictionary as a user meets it in the real main window: the Spanish page asked for from the
// toolbar, a search typed into the search box, the navigator clicked, while its file is damaged
// or replaced underneath.
#include "ExpectedErrors.h"
#include "ManualClock.h"
#include "TableWriter.h"
#include "TestMain.h"
#include "app/Pages.h"
#include "db/Table.h"
#include "dictionary/CustomFramingFrame.h"
#include "runtime/AnsiUpperCase.h"
#include "runtime/DictionaryOrder.h"
#include "shell/MainForm.h"
#include "widgets/core/TApplication.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TDBNavigator.h"
#include "widgets/data/TJvDBFindEdit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using velorin::dictionary::TFmeCustomFraming;
using velorin::dictionary::TLookupFrame;
using velorin::shell::PageRegistry;
using velorin::shell::TfrmMain;
using velorin::testing::ExpectedErrors;
using velorin::testing::ManualClock;
using velorin::tools::TableWriter;
using velorin::widgets::Clock;
using velorin::widgets::TApplication;
using velorin::widgets::TDBNavigator;

namespace {

QString translationOf(const QString& head)
{
    return QStringLiteral("tr ") + head;
}

// A folder of dictionary tables with its aliases file, and the window's pause timers on a clock
// the test moves.
struct Dictionaries
{
    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    Dictionaries()
    {
        QDir(dir.path()).mkdir(QStringLiteral("espanol"));
        QFile ini(dir.filePath(QStringLiteral("aliases.ini")));
        if (ini.open(QIODevice::WriteOnly))
            QTextStream(&ini) << "[espanol]\npath=espanol\n";
        qputenv("VELORIN_ALIASES", QFile::encodeName(ini.fileName()));
        TApplication::instance()->setService<Clock>(clock);
    }
    ~Dictionaries() { TApplication::instance()->setService<Clock>(nullptr); }

    QString file(const QString& name = QStringLiteral("esptoeng.db")) const
    {
        return dir.filePath(QStringLiteral("espanol/") + name);
    }

    // As velorin-db writes a dictionary (in dictionary order, marked, the headword index last),
    // or as a plain SQLite file with the index last.
    void write(const QString& path, const QStringList& heads, bool marked) const
    {
        if (marked) {
            TableWriter writer(path, QStringLiteral("Esp VARCHAR(40), Eng VARCHAR(60)"));
            writer.orderAsDictionary(QStringLiteral("Esp"));
            auto& insert = writer.insert(QStringLiteral("Esp,Eng"), 2);
            for (const QString& head : heads) {
                insert.bindText(1, head);
                insert.bindText(2, translationOf(head));
                writer.insertRow();
            }
            writer.exec(QStringLiteral("CREATE INDEX headword ON esptoeng (Esp)"));
            writer.commit(TableWriter::Journal::Delete);
            return;
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "BEGIN; CREATE TABLE esptoeng (Esp VARCHAR(40), Eng VARCHAR(60))", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO esptoeng VALUES (?1, ?2)", -1, &insert, nullptr);
        for (const QString& head : heads) {
            const QByteArray h = head.toUtf8();
            const QByteArray t = translationOf(head).toUtf8();
            sqlite3_bind_text(insert, 1, h.constData(), int(h.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "CREATE INDEX headword ON esptoeng (Esp); COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// The records a search for `text` must show: those whose headword, upper-cased, begins with the
// text upper-cased, in the table's order.
QStringList matching(QStringList heads, const QString& text, bool marked)
{
    if (marked)
        std::stable_sort(heads.begin(), heads.end(), [](const QString& a, const QString& b) {
            return velorin::DictionaryOrder::compare(a, b) < 0;
        });
    QStringList found;
    for (const QString& head : heads) {
        if (velorin::ansiUpperCase(head).startsWith(velorin::ansiUpperCase(text)) && !head.isEmpty())
            found << head;
    }
    return found;
}

// How many row numbers the headword index gives more than once.
int indexedTwice(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    int twice = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) - count(DISTINCT rowid) FROM esptoeng INDEXED BY headword",
                           -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        twice = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return twice;
}

QStringList gridColumn(const TLookupFrame& page)
{
    QStringList words;
    const auto* model = page.DBGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        words << model->index(row, 0).data().toString();
    return words;
}

QString gridCurrent(const TLookupFrame& page)
{
    const auto* model = page.DBGrid1->model();
    const int row = page.Table2->currentRow();
    return row < 0 ? QString() : model->index(row, 0).data().toString();
}

// The real window with the Spanish page asked for from its toolbar button.
struct Window
{
    QTemporaryDir settings;
    PageRegistry registry;
    std::unique_ptr<TfrmMain> w;
    TFmeCustomFraming* page = nullptr;

    Window()
    {
        velorin::app::registerPages(registry);
        w = std::make_unique<TfrmMain>(registry, settings.filePath(QStringLiteral("velorin.ini")));
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the main window did not become active");
        auto* button = w->findChild<QToolButton*>(QStringLiteral("RzBitBtn1"));
        QTest::mouseClick(button, Qt::LeftButton);
        page = qobject_cast<TFmeCustomFraming*>(w->page(TfrmMain::tabCustomFraming));
    }

    // Typed into the focused widget, the search box; the pause then passes.
    void search(Dictionaries& d, const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        d.clock->advance(400);
        QElapsedTimer waited;
        waited.start();
        while (page->Table2->busy() && waited.elapsed() < 5000)
            QTest::qWait(1);
        QVERIFY(!page->Table2->busy());
    }
};

const QStringList kHeads{"zorro", "cabo",  "Casa", "casar", "año",   "caña",   "cañón", "ñandú",
                         "élite", "calor", "CAÑA", "cabra", "nube",  "cámara", "cazar", "abad",
                         "acaso", "ocaso", "cal",  "cacao", "caído", "ca",     "c",     "ábaco"};

} // namespace

class TestDictionaryLookup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aCutFileNeverShowsAWrongTranslation_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("written by velorin-db") << true;
        QTest::newRow("a plain SQLite file") << false;
    }

    // The file cut short by a byte: its headword index now gives one row number twice. Typing
    // "ca" lists what the table holds, each headword with its own translation.
    void aCutFileNeverShowsAWrongTranslation()
    {
        QFETCH(bool, marked);
        Dictionaries d;
        QStringList heads;
        // Enough records that the index's last page numbers them beyond one byte.
        for (int i = 0; i < 3000; ++i)
            heads << kHeads[i % kHeads.size()] + (i < kHeads.size() ? QString() : QString::number(i));
        d.write(d.file(), heads, marked);
        QFile file(d.file());
        QVERIFY(file.resize(file.size() - 1));
        QCOMPARE(indexedTwice(d.file()), 1);
        Window window;
        QVERIFY(window.page);
        QVERIFY(window.page->yulFindEdit1->hasFocus());
        window.search(d, QStringLiteral("ca"));
        const QStringList expected = matching(heads, QStringLiteral("ca"), marked);
        QCOMPARE(gridColumn(*window.page), expected);
        for (int row = 0; row < 25; ++row) {
            QCOMPARE(gridCurrent(*window.page), expected[row]);
            QCOMPARE(window.page->DBMemo3->toPlainText(), translationOf(expected[row]));
            QTest::mouseClick(window.page->DBNavigator1->button(TDBNavigator::nbNext), Qt::LeftButton);
        }
        QTest::mouseClick(window.page->DBNavigator1->button(TDBNavigator::nbLast), Qt::LeftButton);
        QCOMPARE(gridCurrent(*window.page), expected.last());
        QCOMPARE(window.page->DBMemo3->toPlainText(), translationOf(expected.last()));
    }

    void aDictionaryReplacedWhileShownIsOpenedAgain_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("replaced, as a package upgrade does") << true;
        QTest::newRow("removed") << false;
    }

    // The next click on the navigator opens the file now there and shows its records with the
    // search text applied again; with no file there, one message, and grid and memo go on
    // showing one and the same record.
    void aDictionaryReplacedWhileShownIsOpenedAgain()
    {
        QFETCH(bool, replaced);
        Dictionaries d;
        d.write(d.file(), kHeads, true);
        Window window;
        window.search(d, QStringLiteral("cas"));
        QCOMPARE(gridColumn(*window.page), QStringList({"Casa", "casar"}));
        const QStringList newer{"cabo", "casco", "caso", "CASTA", "toro"};
        if (replaced) {
            QVERIFY(QDir(d.dir.path()).mkdir(QStringLiteral("new")));
            const QString made = d.dir.filePath(QStringLiteral("new/esptoeng.db"));
            d.write(made, newer, true);
            QCOMPARE(
                std::rename(QFile::encodeName(made).constData(), QFile::encodeName(d.file()).constData()), 0);
        } else {
            QVERIFY(QFile::remove(d.file()));
        }
        if (replaced) {
            QTest::mouseClick(window.page->DBNavigator1->button(TDBNavigator::nbNext), Qt::LeftButton);
            QCOMPARE(gridColumn(*window.page), QStringList({"casco", "caso", "CASTA"}));
            QCOMPARE(gridCurrent(*window.page), QStringLiteral("casco"));
            QCOMPARE(window.page->DBMemo3->toPlainText(), translationOf(QStringLiteral("casco")));
            QTest::mouseClick(window.page->DBNavigator1->button(TDBNavigator::nbNext), Qt::LeftButton);
            QCOMPARE(gridCurrent(*window.page), QStringLiteral("caso"));
            QCOMPARE(window.page->DBMemo3->toPlainText(), translationOf(QStringLiteral("caso")));
            return;
        }
        ExpectedErrors errors;
        QTest::mouseClick(window.page->DBNavigator1->button(TDBNavigator::nbNext), Qt::LeftButton);
        const QStringList told = errors.take();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().contains(QStringLiteral("was removed while the table was open")),
                 qPrintable(told.front()));
        QCOMPARE(gridCurrent(*window.page), QStringLiteral("Casa"));
        QCOMPARE(window.page->DBMemo3->toPlainText(), translationOf(QStringLiteral("Casa")));
        // Once told, the page goes on with what it read.
        QTest::mouseClick(window.page->DBNavigator1->button(TDBNavigator::nbNext), Qt::LeftButton);
        QCOMPARE(errors.take(), QStringList());
        QCOMPARE(gridCurrent(*window.page), QStringLiteral("casar"));
        QCOMPARE(window.page->DBMemo3->toPlainText(), translationOf(QStringLiteral("casar")));
    }
};

VELORIN_TEST_MAIN(TestDictionaryLookup)
#include "test_DictionaryLookup.moc"
