// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "SqlFixture.h"
#include "TestMain.h"
#include "db/DataSource.h"
#include "db/DictionaryMark.h"
#include "db/Table.h"
#include "runtime/DictionaryOrder.h"
#include "runtime/EDatabaseError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using velorin::EDatabaseError;
using velorin::db::DataSource;
using velorin::db::FilterRecordHook;
using velorin::db::Table;
using velorin::db::UpperPrefix;
using velorin::tests::errorOf;

namespace {

QString sqlText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// A dictionary with a held headword, a memo and a wide text field, both left in the file
// when read-only; record i's translation and note name its headword and number.
void writeDictionary(const SqlFixture& fx, const QString& file, const QStringList& heads,
                     bool indexed = false)
{
    const QString stem = QFileInfo(file).completeBaseName();
    QString sql = QStringLiteral("PRAGMA synchronous=OFF; BEGIN; CREATE TABLE \"%1\" (Esp VARCHAR(20), Eng "
                                 "TEXT, Note VARCHAR(400), "
                                 "Kind VARCHAR(4));")
                      .arg(stem);
    for (int i = 0; i < heads.size(); ++i) {
        const QString head = heads[i].isNull() ? QStringLiteral("NULL") : sqlText(heads[i]);
        sql += QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3, %4, 'k%5');")
                   .arg(stem, head, sqlText(QStringLiteral("tr %1 %2").arg(heads[i]).arg(i)),
                        i % 3 == 0 ? QStringLiteral("NULL") : sqlText(QStringLiteral("note %1").arg(i)))
                   .arg(i % 4);
    }
    // An index on the headword lets a read-only table load it without the table's pages.
    if (indexed)
        sql += QStringLiteral("CREATE INDEX headword ON \"%1\" (Esp);").arg(stem);
    fx.run(file, sql + QStringLiteral("COMMIT;"));
}

// A dictionary as velorin-db writes one: in dictionary order (or, for a mark that lies, in the
// order given), numbered 1..n, with the headword index and the mark.
void writeMarked(const SqlFixture& fx, const QString& file, QStringList heads, bool inOrder)
{
    if (inOrder)
        std::stable_sort(heads.begin(), heads.end(), [](const QString& a, const QString& b) {
            return velorin::DictionaryOrder::compare(a, b) < 0;
        });
    writeDictionary(fx, file, heads, true);
    fx.run(file, QStringLiteral("PRAGMA synchronous=OFF; CREATE TABLE %1 (field TEXT NOT NULL, records "
                                "INTEGER NOT NULL, version INTEGER "
                                "NOT NULL); INSERT INTO %1 VALUES ('Esp', %2, %3);")
                     .arg(QString::fromLatin1(velorin::db::DictionaryMark::kTableName))
                     .arg(heads.size())
                     .arg(velorin::DictionaryOrder::kVersion));
}

// The table file in one of the layouts a search meets: plain ones in folded order or none,
// marked ones in order, out of order ("lying"), or with a record gone ("gap").
void writeLayout(const SqlFixture& fx, const QString& file, const QString& layout, bool indexed);

// The first value of a query on a table file, read with SQLite itself.
QString sqlValue(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Lets events run, in short steps, until `done` holds (five seconds at most): work that ends
// in the background is delivered through the event loop.
template <typename Done> bool waitUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QTest::qWait(1);
    return done();
}

std::unique_ptr<Table> openTable(const SqlFixture& fx, const QString& file, bool readOnly)
{
    auto table = std::make_unique<Table>();
    fx.setUp(*table, file);
    table->setReadOnly(readOnly);
    table->open();
    return table;
}

// Every field of the current record as text, "-" for an empty field.
QString current(Table& t)
{
    QStringList values;
    for (int f = 0; f < t.fieldCount(); ++f)
        values << (t.field(f)->isNull() ? QStringLiteral("-") : t.field(f)->asString());
    return values.join(QLatin1Char('|'));
}

QStringList column(Table& t, int field)
{
    QStringList values;
    for (int row = 0; row < t.recordCount(); ++row)
        values << t.valueAt(row, field).toString();
    return values;
}

// The search box's kind of hook: a callback testing each record and, when asked, the same
// test as a column scan the engine may run its own way.
FilterRecordHook prefixHook(const QString& fieldName, const QString& text, bool describe)
{
    static const int procedure = 0;
    FilterRecordHook hook;
    hook.procedure = &procedure;
    const UpperPrefix prefix(velorin::ansiUpperCase(text));
    hook.callback = [fieldName, prefix](Table& t, bool& accept) {
        accept = prefix.begins(t.fieldByName(fieldName)->asStringView());
    };
    if (describe) {
        hook.prefixTest = [fieldName, prefix](const Table& t) -> std::optional<FilterRecordHook::PrefixTest> {
            return FilterRecordHook::PrefixTest{t.findField(fieldName)->index(), prefix};
        };
    }
    return hook;
}

// In folded order (UTF-16 order of the upper-cased text): Á and Ñ come after Z, and
// characters beyond the single-byte range after those.
const QStringList kSorted{QString(),
                          QStringLiteral(""),
                          QStringLiteral("a"),
                          QStringLiteral("Acaso"),
                          QStringLiteral("año"),
                          QStringLiteral("casa"),
                          QStringLiteral("Casa"),
                          QStringLiteral("casar"),
                          QStringLiteral("ábaco"),
                          QStringLiteral("ñandú"),
                          QStringLiteral("Ñu"),
                          QStringLiteral("𐐀x"),
                          QStringLiteral("𐐨𐐩")};
const QStringList kUnsorted{
    QStringLiteral("casar"), QStringLiteral("Ñu"),    QStringLiteral("ábaco"), QString(),
    QStringLiteral("𐐨𐐩"),    QStringLiteral("a"),     QStringLiteral("Casa"),  QStringLiteral(""),
    QStringLiteral("ñandú"), QStringLiteral("Acaso"), QStringLiteral("𐐀x"),    QStringLiteral("casa"),
    QStringLiteral("año")};

// Beyond the code page's letters and with every kind of character the order places.
const QStringList kWords =
    kUnsorted + QStringList{QStringLiteral("élite"), QStringLiteral("elegir"), QStringLiteral("über"),
                            QStringLiteral("uva"),   QStringLiteral("Ørsted"), QStringLiteral("ß"),
                            QStringLiteral("€uro"),  QStringLiteral("zorro"),  QStringLiteral("1/2/2005"),
                            QStringLiteral("año")};

void writeLayout(const SqlFixture& fx, const QString& file, const QString& layout, bool indexed)
{
    if (layout == QLatin1String("sorted") || layout == QLatin1String("unsorted")) {
        writeDictionary(fx, file, layout == QLatin1String("sorted") ? kSorted : kUnsorted, indexed);
        return;
    }
    writeMarked(fx, file, kWords, layout != QLatin1String("lying"));
    if (layout == QLatin1String("gap"))
        fx.run(file, QStringLiteral("DELETE FROM esptoeng WHERE rowid = 9;"));
    if (!indexed)
        fx.run(file, QStringLiteral("DROP INDEX headword;"));
}

} // namespace

class TestReadOnlyTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldsReadOnDemandFollowEveryMove()
    {
        SqlFixture fx;
        const QStringList heads{"año", "casa", "casar", "niño", "ñandú", "perro", "zorro"};
        // With the headword indexed, the small Kind field too is read only when first needed.
        writeDictionary(fx, QStringLiteral("esptoeng.db"), heads, true);
        auto held = openTable(fx, QStringLiteral("esptoeng.db"), false);
        auto lazy = openTable(fx, QStringLiteral("esptoeng.db"), true);
        QStringList seenHeld;
        QStringList seenLazy;
        const auto both = [&](const std::function<void(Table&)>& action) {
            action(*held);
            action(*lazy);
            seenHeld << current(*held);
            seenLazy << current(*lazy);
            QCOMPARE(current(*lazy), current(*held));
            QCOMPARE(column(*lazy, 1), column(*held, 1));
            QCOMPARE(column(*lazy, 2), column(*held, 2));
            QCOMPARE(column(*lazy, 3), column(*held, 3));
        };
        both([](Table&) {});
        both([](Table& t) { t.next(); });
        both([](Table& t) { t.last(); });
        both([](Table& t) { t.prior(); });
        both([](Table& t) { t.moveToRow(2); });
        both([](Table& t) { t.first(); });
        // A hook that reads the memo during the pass, then one the engine runs as a scan.
        both([](Table& t) {
            FilterRecordHook hook;
            hook.callback = [](Table& table, bool& accept) {
                accept = table.fieldByName(QStringLiteral("Eng"))->asString().contains(QLatin1Char('r'));
            };
            t.setOnFilterRecord(hook);
            t.setFiltered(true);
        });
        both([](Table& t) { t.last(); });
        both([](Table& t) {
            t.setOnFilterRecord(prefixHook(QStringLiteral("Esp"), QStringLiteral("CA"), true));
        });
        both([](Table& t) { t.next(); });
        both([](Table& t) {
            t.setOnFilterRecord(prefixHook(QStringLiteral("kind"), QStringLiteral("K1"), true));
        });
        both([](Table& t) {
            t.setOnFilterRecord(prefixHook(QStringLiteral("Esp"), QStringLiteral("CA"), true));
        });
        both([](Table& t) { t.next(); });
        both([](Table& t) { t.setFiltered(false); });
        both([](Table& t) { t.moveToRow(5); });
        QCOMPARE(seenLazy, seenHeld);
        QCOMPARE(seenLazy.last(), QStringLiteral("perro|tr perro 5|note 5|k1"));
        QCOMPARE(seenLazy[8], QStringLiteral("casa|tr casa 1|note 1|k1"));
        QCOMPARE(seenLazy[10], QStringLiteral("casa|tr casa 1|note 1|k1"));
    }

    void accessOpeningPartOfTheTable_data()
    {
        QTest::addColumn<QString>("access");
        for (const char* access : {"value far", "null far", "move far", "last", "column", "search",
                                   "search scanned", "unsorted search", "master", "nothing"})
            QTest::newRow(access) << QString::fromLatin1(access);
    }

    // A read-only table larger than its first screen answers every kind of access, the first
    // one far beyond that screen, as the table loaded whole does; recordsChanged comes as often.
    void accessOpeningPartOfTheTable()
    {
        QFETCH(QString, access);
        SqlFixture fx;
        const int count = int(Table::kFirstRecords) * 3 + 17;
        QStringList heads;
        for (int i = 0; i < count; ++i)
            heads << (i % 11 == 5 ? QString()
                                  : QStringLiteral("%1w%2").arg(QChar(u'a' + (i * 7) % 26)).arg(i));
        writeDictionary(fx, QStringLiteral("esptoeng.db"), heads, true);
        // Row ids with gaps, some before the first screen's end.
        fx.run(QStringLiteral("esptoeng.db"),
               QStringLiteral("DELETE FROM esptoeng WHERE rowid % 97 = 3 OR rowid = 1;"));
        auto held = openTable(fx, QStringLiteral("esptoeng.db"), false);
        auto lazy = openTable(fx, QStringLiteral("esptoeng.db"), true);
        QCOMPARE(lazy->recordCount(), held->recordCount());
        QVERIFY(held->recordCount() > 2 * int(Table::kFirstRecords));
        QSignalSpy heldChanged(held.get(), &Table::recordsChanged);
        QSignalSpy lazyChanged(lazy.get(), &Table::recordsChanged);
        const int far = held->recordCount() - 40;
        std::unique_ptr<DataSource> source;
        std::unique_ptr<Table> detailHeld;
        std::unique_ptr<Table> detailLazy;
        const auto detailOf = [&](Table& master) {
            source = std::make_unique<DataSource>();
            source->setDataSet(&master);
            auto detail = std::make_unique<Table>();
            fx.setUp(*detail, QStringLiteral("esptoeng.db"));
            detail->setReadOnly(true);
            detail->setMasterSource(source.get());
            detail->setMasterFields(QStringLiteral("Esp"));
            detail->open();
            return detail;
        };
        for (Table* t : {held.get(), lazy.get()}) {
            if (access == QLatin1String("value far")) {
                QCOMPARE(t->valueAt(far, 0), held->valueAt(far, 0));
                QCOMPARE(t->valueAt(far, 3), held->valueAt(far, 3));
            } else if (access == QLatin1String("null far")) {
                t->moveToRow(far + 1);
                QCOMPARE(t->field(0)->isNull(), held->field(0)->isNull());
            } else if (access == QLatin1String("move far")) {
                t->moveToRow(far);
                t->next();
            } else if (access == QLatin1String("last")) {
                t->last();
                t->prior();
            } else if (access == QLatin1String("column")) {
                QCOMPARE(column(*t, 3), column(*held, 3));
            } else if (access.startsWith(QLatin1String("search")) ||
                       access == QLatin1String("unsorted search")) {
                const QString text =
                    access.startsWith(QLatin1String("unsorted")) ? QStringLiteral("w") : QStringLiteral("Q");
                t->setOnFilterRecord(
                    prefixHook(QStringLiteral("Esp"), text,
                               t == lazy.get() && access != QLatin1String("search scanned")));
                t->setFiltered(true);
            }
        }
        if (access == QLatin1String("master")) {
            held->moveToRow(far);
            lazy->moveToRow(far);
            detailHeld = detailOf(*held);
            QCOMPARE(column(*detailOf(*lazy), 1), column(*detailHeld, 1));
            QVERIFY(detailHeld->recordCount() > 0);
        }
        QCOMPARE(lazy->recordCount(), held->recordCount());
        QCOMPARE(lazy->currentRow(), held->currentRow());
        QCOMPARE(current(*lazy), current(*held));
        for (int field = 0; field < held->fieldCount(); ++field)
            QCOMPARE(column(*lazy, field), column(*held, field));
        lazy->last();
        held->last();
        QCOMPARE(current(*lazy), current(*held));
        QCOMPARE(lazyChanged.count(), heldChanged.count());
    }

    void fieldsReadOnDemandFollowTheMaster()
    {
        SqlFixture fx;
        fx.run(QStringLiteral("master.db"),
               QStringLiteral("CREATE TABLE master (K INTEGER, Name VARCHAR(10));"
                              "INSERT INTO master VALUES (1, 'one'), (2, 'two'), (3, 'three');"));
        fx.run(QStringLiteral("detail.db"),
               QStringLiteral(
                   "CREATE TABLE detail (K INTEGER, Body TEXT);"
                   "INSERT INTO detail VALUES (2, 'b1'), (1, 'a1'), (2, 'b2'), (1, 'a2'), (3, NULL);"));
        auto master = openTable(fx, QStringLiteral("master.db"), true);
        DataSource source;
        source.setDataSet(master.get());
        Table detail;
        fx.setUp(detail, QStringLiteral("detail.db"));
        detail.setReadOnly(true);
        detail.setMasterSource(&source);
        detail.setMasterFields(QStringLiteral("K"));
        detail.open();
        QCOMPARE(column(detail, 1), (QStringList{"a1", "a2"}));
        QCOMPARE(detail.fieldByName(QStringLiteral("Body"))->asString(), QStringLiteral("a1"));
        detail.next();
        QCOMPARE(detail.fieldByName(QStringLiteral("Body"))->asString(), QStringLiteral("a2"));
        master->next();
        QCOMPARE(column(detail, 1), (QStringList{"b1", "b2"}));
        QCOMPARE(detail.fieldByName(QStringLiteral("Body"))->asString(), QStringLiteral("b1"));
        master->last();
        QCOMPARE(detail.recordCount(), 1);
        QVERIFY(detail.fieldByName(QStringLiteral("Body"))->isNull());
    }

    void rangeSearchAndScanAgree_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<QString>("prefix");
        const std::vector<const char*> prefixes{"a", "á",  "ñ",  "Ñ",      "cas", "CASAR", "casarse",
                                                "𐐀", "𐐨𐐩", "x",  " ",      "é",   "Ü",     "ø",
                                                "ß", "€",  "1/", "zorros", "Z"};
        // A mark that lies is tested with fewer prefixes: what matters there is that it is noticed.
        const std::vector<const char*> some{"a", "ñ", "cas", "casarse", "zorros"};
        for (const char* layout : {"sorted", "unsorted", "marked", "lying", "gap"}) {
            const bool lies = std::string(layout) == "lying" || std::string(layout) == "gap";
            for (const bool indexed : {false, true}) {
                const char* index = indexed ? "indexed" : "plain";
                for (const char* prefix : lies ? some : prefixes) {
                    QTest::addRow("%s %s %s", layout, index, prefix)
                        << QString::fromLatin1(layout) << indexed << QString::fromUtf8(prefix);
                }
            }
        }
    }

    // The search of a read-only table, however it runs (a binary search over a marked file, a
    // range of the folded column, a scan), shows what the per-record hook of a written table
    // accepts. A mark that lies is noticed (by the check after opening, or by a read) and the
    // search runs again without it.
    void rangeSearchAndScanAgree()
    {
        QFETCH(QString, layout);
        QFETCH(bool, indexed);
        QFETCH(QString, prefix);
        SqlFixture fx;
        writeLayout(fx, QStringLiteral("esptoeng.db"), layout, indexed);
        // The written path with a per-record hook is the reference.
        auto reference = openTable(fx, QStringLiteral("esptoeng.db"), false);
        reference->setOnFilterRecord(prefixHook(QStringLiteral("Esp"), prefix, false));
        reference->setFiltered(true);
        auto searched = openTable(fx, QStringLiteral("esptoeng.db"), true);
        searched->setOnFilterRecord(prefixHook(QStringLiteral("esp"), prefix, true));
        searched->setFiltered(true);
        if (layout == QLatin1String("lying") || layout == QLatin1String("gap")) {
            waitUntil([&] {
                return column(*searched, 0) == column(*reference, 0) &&
                       searched->currentRow() == (searched->recordCount() > 0 ? 0 : -1);
            });
        }
        QCOMPARE(column(*searched, 0), column(*reference, 0));
        QCOMPARE(column(*searched, 1), column(*reference, 1));
        QCOMPARE(searched->currentRow(), searched->recordCount() > 0 ? 0 : -1);
        QCOMPARE(current(*searched), current(*reference));
        // Unfiltered again, every record in table order.
        searched->setFiltered(false);
        reference->setFiltered(false);
        if (layout == QLatin1String("lying") || layout == QLatin1String("gap"))
            waitUntil([&] { return column(*searched, 0) == column(*reference, 0); });
        QCOMPARE(column(*searched, 0), column(*reference, 0));
        QCOMPARE(column(*searched, 1), column(*reference, 1));
        searched->last();
        reference->last();
        QCOMPARE(current(*searched), current(*reference));
    }

    void indexedLoadKeepsRowidOrder_data()
    {
        QTest::addColumn<QString>("renumber");
        QTest::newRow("close row ids") << QStringLiteral("3 * n");
        QTest::newRow("far-apart row ids") << QStringLiteral("n * 1000003");
        QTest::newRow("reversed row ids") << QStringLiteral("100 - n");
    }

    // Headwords read through their index come in the index's order: the records must still
    // stand in row id order, each with its own fields.
    void indexedLoadKeepsRowidOrder()
    {
        QFETCH(QString, renumber);
        SqlFixture fx;
        writeDictionary(fx, QStringLiteral("esptoeng.db"), kUnsorted, true);
        // Negated first, so that no new row id meets an old one.
        renumber.replace(QLatin1Char('n'), QStringLiteral("(-rowid)"));
        fx.run(QStringLiteral("esptoeng.db"),
               QStringLiteral("UPDATE esptoeng SET rowid = -rowid; UPDATE esptoeng SET rowid = %1;")
                   .arg(renumber));
        auto reference = openTable(fx, QStringLiteral("esptoeng.db"), false);
        auto loaded = openTable(fx, QStringLiteral("esptoeng.db"), true);
        QCOMPARE(loaded->recordCount(), kUnsorted.size());
        for (int field = 0; field < reference->fieldCount(); ++field)
            QCOMPARE(column(*loaded, field), column(*reference, field));
        loaded->last();
        reference->last();
        QCOMPARE(current(*loaded), current(*reference));
    }

    void searchesOverEveryRecord_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("expected");
        const struct
        {
            const char* name;
            const char* field;
            const char* prefix;
            QStringList expected;
        } searches[] = {{"memo", "Eng", "TR CASA", {"casar", "Casa", "casa"}},
                        {"wide text", "note", "note 1", {"Ñu", "𐐀x", "casa"}},
                        {"accented", "Eng", "tr Á", {"ábaco"}},
                        {"nothing", "Eng", "zz", {}},
                        {"hook of another kind", "", "", {"casar", "Casa", "casa"}}};
        for (const char* layout : {"plain", "marked"}) {
            for (const bool background : {false, true}) {
                for (const auto& search : searches)
                    QTest::addRow("%s, %s, %s", layout, background ? "in the background" : "at once",
                                  search.name)
                        << QString::fromLatin1(layout) << background << QString::fromLatin1(search.field)
                        << QString::fromUtf8(search.prefix) << search.expected;
            }
        }
    }

    // A search that must read every record (another field from the file, or a hook of another
    // kind calling back for each) finds what the per-record test of a written table finds: at
    // once on a small table, and on a large one (a small limit here) after the call, in the
    // background, the table busy meanwhile.
    void searchesOverEveryRecord()
    {
        QFETCH(QString, layout);
        QFETCH(bool, background);
        QFETCH(QString, field);
        QFETCH(QString, prefix);
        QFETCH(QStringList, expected);
        SqlFixture fx;
        if (layout == QLatin1String("marked"))
            writeMarked(fx, QStringLiteral("esptoeng.db"), kUnsorted, true);
        else
            writeDictionary(fx, QStringLiteral("esptoeng.db"), kUnsorted, true);
        const auto hookFor = [&](bool describe) {
            if (!field.isEmpty())
                return prefixHook(field, prefix, describe);
            FilterRecordHook hook;
            hook.callback = [](Table& t, bool& accept) {
                accept = t.fieldByName(QStringLiteral("Eng"))
                             ->asString()
                             .startsWith(QStringLiteral("tr cas"), Qt::CaseInsensitive);
            };
            return hook;
        };
        auto table = openTable(fx, QStringLiteral("esptoeng.db"), true);
        QSignalSpy recordsChanged(table.get(), &Table::recordsChanged);
        QSignalSpy currentChanged(table.get(), &Table::currentChanged);
        table->moveToRow(3);
        currentChanged.clear();
        if (background)
            table->setForegroundLimit(1);
        table->setOnFilterRecord(hookFor(true));
        table->setFiltered(true);
        QCOMPARE(table->busy(), background);
        QVERIFY(waitUntil([&] { return !table->busy(); }));
        QCOMPARE(recordsChanged.count(), 1);
        QCOMPARE(currentChanged.count(), 1);
        QCOMPARE(table->currentRow(), expected.isEmpty() ? -1 : 0);
        auto reference = openTable(fx, QStringLiteral("esptoeng.db"), false);
        reference->setOnFilterRecord(hookFor(false));
        reference->setFiltered(true);
        QCOMPARE(column(*table, 0), column(*reference, 0));
        QCOMPARE(current(*table), current(*reference));
        // Notes number the records as written: only the plain table keeps the order given.
        if (layout == QLatin1String("plain"))
            QCOMPARE(column(*table, 0), expected);
    }

    void eventLoopServesTimersDuringALongSearch_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("translations read from the file") << "file";
        QTest::newRow("a hook called for each record") << "hook";
    }

    // While a search over every record is under way the window's timers keep firing: the file
    // is read on a thread of its own (here held up by another program's lock until the timer
    // has fired), hook calls run in slices. A newer search takes the place of an unfinished one.
    void eventLoopServesTimersDuringALongSearch()
    {
        QFETCH(QString, kind);
        SqlFixture fx;
        writeMarked(fx, QStringLiteral("esptoeng.db"), kWords, true);
        auto table = openTable(fx, QStringLiteral("esptoeng.db"), true);
        table->setForegroundLimit(1);
        sqlite3* locker = nullptr;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (++ticks == 3 && locker)
                sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr);
        });
        FilterRecordHook hook = prefixHook(QStringLiteral("Eng"), QStringLiteral("tr c"), true);
        if (kind == QLatin1String("file")) {
            QCOMPARE(sqlite3_open(QFile::encodeName(fx.filePath(QStringLiteral("esptoeng.db"))).constData(),
                                  &locker),
                     SQLITE_OK);
            // The table may still be reading the file it opened on a thread of its own; like any
            // other program, the locker waits until that read ends.
            sqlite3_busy_timeout(locker, 10000);
            QCOMPARE(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            hook.prefixTest = nullptr;
        }
        timer.start();
        // One search superseded at once by the next.
        table->setOnFilterRecord(prefixHook(QStringLiteral("Eng"), QStringLiteral("tr a"), true));
        table->setFiltered(true);
        table->setOnFilterRecord(hook);
        QVERIFY(table->busy());
        QVERIFY(waitUntil([&] { return !table->busy(); }));
        QVERIFY(ticks >= 3);
        sqlite3_close(locker);
        auto reference = openTable(fx, QStringLiteral("esptoeng.db"), false);
        reference->setOnFilterRecord(prefixHook(QStringLiteral("Eng"), QStringLiteral("tr c"), false));
        reference->setFiltered(true);
        QCOMPARE(column(*table, 0), column(*reference, 0));
        QVERIFY(table->recordCount() > 0);
    }

    // A damaged file whose headword index gives a row number twice (the file cut short by a
    // byte) is read from the table itself: the search finds the records as they are and each
    // shows its own translation.
    void damagedIndexIsNotTrusted()
    {
        SqlFixture fx;
        QStringList heads;
        for (int i = 0; i < 3000; ++i)
            heads << (i % 10 == 0 ? QStringLiteral("caa%1").arg(i)
                                  : QStringLiteral("%1%2a%3")
                                        .arg(QChar(u'a' + (i * 7) % 26))
                                        .arg(QChar(u'a' + (i * 3) % 26))
                                        .arg(i));
        writeDictionary(fx, QStringLiteral("esptoeng.db"), heads, true);
        QFile file(fx.filePath(QStringLiteral("esptoeng.db")));
        QVERIFY(file.resize(file.size() - 1));
        QCOMPARE(sqlValue(fx.filePath(QStringLiteral("esptoeng.db")),
                          QStringLiteral(
                              "SELECT count(*) - count(DISTINCT rowid) FROM esptoeng INDEXED BY headword")),
                 QStringLiteral("1"));
        auto table = openTable(fx, QStringLiteral("esptoeng.db"), true);
        table->setOnFilterRecord(prefixHook(QStringLiteral("Esp"), QStringLiteral("ca"), true));
        table->setFiltered(true);
        QStringList expected;
        for (const QString& head : heads) {
            if (head.startsWith(QStringLiteral("ca")))
                expected << head;
        }
        QVERIFY(expected.size() > 10);
        QCOMPARE(column(*table, 0), expected);
        while (!table->eof()) {
            QCOMPARE(table->fieldByName(QStringLiteral("Eng"))->asString(),
                     QStringLiteral("tr %1 ").arg(table->fieldByName(QStringLiteral("Esp"))->asString()) +
                         table->fieldByName(QStringLiteral("Esp"))->asString().section(QLatin1Char('a'), -1));
            table->next();
        }
    }

    void aFileReplacedWhileOpenIsOpenedAgain_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        for (const bool marked : {false, true}) {
            const char* layout = marked ? "marked" : "plain";
            QTest::addRow("%s, replaced", layout) << marked << "replaced" << QString();
            QTest::addRow("%s, removed", layout)
                << marked << "removed"
                << "was removed while the table was open, and opening it again failed";
            QTest::addRow("%s, replaced by other fields", layout)
                << marked << "other fields"
                << "was replaced while the table was open, and opening it again failed: its fields are not "
                   "those of the file it replaced";
        }
    }

    // As a package upgrade replaces a dictionary: the table goes on reading the file it opened
    // (grid and memo show the same record) until the cursor moves or a search runs, and then
    // opens the new file with the search applied again. When that cannot be done, that access
    // says so once, and the table goes on with the records it read before.
    void aFileReplacedWhileOpenIsOpenedAgain()
    {
        QFETCH(bool, marked);
        QFETCH(QString, change);
        QFETCH(QString, expected);
        SqlFixture fx;
        const QStringList before{"año", "casa", "casar", "perro"};
        const QStringList after{"cabo", "casco", "caso", "toro"};
        const auto write = [&](const QString& file, const QStringList& heads) {
            if (marked)
                writeMarked(fx, file, heads, true);
            else
                writeDictionary(fx, file, heads, true);
        };
        write(QStringLiteral("esptoeng.db"), before);
        auto table = openTable(fx, QStringLiteral("esptoeng.db"), true);
        table->setOnFilterRecord(prefixHook(QStringLiteral("Esp"), QStringLiteral("cas"), true));
        table->setFiltered(true);
        QCOMPARE(column(*table, 0), QStringList({"casa", "casar"}));
        const QString path = fx.filePath(QStringLiteral("esptoeng.db"));
        // The new file is made beside the folder and moved over the old one.
        QVERIFY(QDir(fx.path()).mkdir(QStringLiteral("new")));
        const QString made = QStringLiteral("new/esptoeng.db");
        if (change == QLatin1String("other fields"))
            fx.run(made, QStringLiteral("CREATE TABLE esptoeng (Esp VARCHAR(20), English TEXT);"
                                        "INSERT INTO esptoeng VALUES ('caso', 'case');"));
        else if (change == QLatin1String("replaced"))
            write(made, after);
        if (change == QLatin1String("removed"))
            QVERIFY(QFile::remove(path));
        else
            QVERIFY(std::rename(QFile::encodeName(fx.filePath(made)).constData(),
                                QFile::encodeName(path).constData()) == 0);
        // Until the next access, what is shown comes from the file that was opened.
        QCOMPARE(table->valueAt(1, 0).toString(), QStringLiteral("casar"));
        QCOMPARE(table->fieldByName(QStringLiteral("Eng"))->asString(), QStringLiteral("tr casa 1"));
        QSignalSpy recordsChanged(table.get(), &Table::recordsChanged);
        if (expected.isEmpty()) {
            table->next();
            QCOMPARE(column(*table, 0), QStringList({"casco", "caso"}));
            QCOMPARE(table->currentRow(), 0);
            QCOMPARE(current(*table).section(QLatin1Char('|'), 0, 1), QStringLiteral("casco|tr casco 1"));
            QCOMPARE(recordsChanged.count(), 1);
            return;
        }
        const QString message = errorOf<EDatabaseError>([&] { table->next(); });
        QVERIFY2(message.contains(expected) && message.contains(path) &&
                     message.endsWith(QStringLiteral("The records read before stay shown.")),
                 qPrintable(message));
        QCOMPARE(table->currentRow(), 0);
        QCOMPARE(current(*table).section(QLatin1Char('|'), 0, 1), QStringLiteral("casa|tr casa 1"));
        // Told once: the table goes on with the records it read.
        table->next();
        QCOMPARE(current(*table).section(QLatin1Char('|'), 0, 1), QStringLiteral("casar|tr casar 2"));
        table->setOnFilterRecord(prefixHook(QStringLiteral("Esp"), QStringLiteral("pe"), true));
        QCOMPARE(column(*table, 0), QStringList({"perro"}));
        QCOMPARE(table->fieldByName(QStringLiteral("Eng"))->asString(), QStringLiteral("tr perro 3"));
        table->close();
        QVERIFY(!table->active());
    }

    void readOnlyTableRefusesWrites()
    {
        SqlFixture fx;
        writeDictionary(fx, QStringLiteral("esptoeng.db"), {"año", "casa"});
        auto table = openTable(fx, QStringLiteral("esptoeng.db"), true);
        for (const auto& write :
             std::vector<std::function<void()>>{[&] { table->edit(); }, [&] { table->insert(); },
                                                [&] { table->append(); }, [&] { table->deleteRecord(); }}) {
            QCOMPARE(errorOf<EDatabaseError>(write), QStringLiteral("Cannot modify a read-only dataset"));
            QCOMPARE(table->recordCount(), 2);
        }
    }
};

VELORIN_TEST_MAIN_CORE(TestReadOnlyTable)
#include "test_ReadOnlyTable.moc"
