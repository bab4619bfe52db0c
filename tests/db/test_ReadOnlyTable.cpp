// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SqlFixture.h"
#include "TestMain.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using velorin::EDatabaseError;
using velorin::db::DataSource;
using velorin::db::FilterRecordHook;
using velorin::db::Table;
using velorin::db::UpperPrefix;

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
    QString sql =
        QStringLiteral(
            "BEGIN; CREATE TABLE \"%1\" (Esp VARCHAR(20), Eng TEXT, Note VARCHAR(400), Kind VARCHAR(4));")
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
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<QString>("prefix");
        for (const bool sorted : {true, false}) {
            for (const bool indexed : {false, true}) {
                const char* order = sorted ? "sorted" : "unsorted";
                const char* index = indexed ? "indexed" : "plain";
                for (const char* prefix :
                     {"a", "á", "ñ", "Ñ", "cas", "CASAR", "casarse", "𐐀", "𐐨𐐩", "x", " "}) {
                    QTest::addRow("%s %s %s", order, index, prefix)
                        << sorted << indexed << QString::fromUtf8(prefix);
                }
            }
        }
    }

    void rangeSearchAndScanAgree()
    {
        QFETCH(bool, sorted);
        QFETCH(bool, indexed);
        QFETCH(QString, prefix);
        SqlFixture fx;
        writeDictionary(fx, QStringLiteral("esptoeng.db"), sorted ? kSorted : kUnsorted, indexed);
        // The written path with a per-record hook is the reference.
        auto reference = openTable(fx, QStringLiteral("esptoeng.db"), false);
        reference->setOnFilterRecord(prefixHook(QStringLiteral("Esp"), prefix, false));
        reference->setFiltered(true);
        auto searched = openTable(fx, QStringLiteral("esptoeng.db"), true);
        searched->setOnFilterRecord(prefixHook(QStringLiteral("esp"), prefix, true));
        searched->setFiltered(true);
        QCOMPARE(column(*searched, 0), column(*reference, 0));
        QCOMPARE(column(*searched, 1), column(*reference, 1));
        QCOMPARE(searched->currentRow(), searched->recordCount() > 0 ? 0 : -1);
        QCOMPARE(current(*searched), current(*reference));
        // Unfiltered again, every record in table order.
        searched->setFiltered(false);
        reference->setFiltered(false);
        QCOMPARE(column(*searched, 0), column(*reference, 0));
        QCOMPARE(column(*searched, 1), column(*reference, 1));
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

    void translationSearchRunsOverTheFile_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("memo") << "Eng"
                              << "TR CASA" << QStringList{"casar", "Casa", "casa"};
        QTest::newRow("wide text") << "note"
                                   << "note 1" << QStringList{"Ñu", "𐐀x", "casa"};
        QTest::newRow("accented") << "Eng"
                                  << "tr Á" << QStringList{"ábaco"};
        QTest::newRow("nothing") << "Eng"
                                 << "zz" << QStringList{};
    }

    void translationSearchRunsOverTheFile()
    {
        QFETCH(QString, field);
        QFETCH(QString, prefix);
        QFETCH(QStringList, expected);
        SqlFixture fx;
        writeDictionary(fx, QStringLiteral("esptoeng.db"), kUnsorted, true);
        auto table = openTable(fx, QStringLiteral("esptoeng.db"), true);
        table->setOnFilterRecord(prefixHook(field, prefix, true));
        table->setFiltered(true);
        QCOMPARE(column(*table, 0), expected);
        auto reference = openTable(fx, QStringLiteral("esptoeng.db"), false);
        reference->setOnFilterRecord(prefixHook(field, prefix, false));
        reference->setFiltered(true);
        QCOMPARE(column(*reference, 0), expected);
    }

    void fileGoneWhileOpenIsAnEngineError_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("expected");
        QTest::newRow("removed") << false << "was removed while the table was open";
        QTest::newRow("replaced") << true << "was replaced while the table was open";
    }

    void fileGoneWhileOpenIsAnEngineError()
    {
        QFETCH(bool, replace);
        QFETCH(QString, expected);
        SqlFixture fx;
        writeDictionary(fx, QStringLiteral("esptoeng.db"), {"año", "casa", "perro"});
        auto table = openTable(fx, QStringLiteral("esptoeng.db"), true);
        QCOMPARE(table->fieldByName(QStringLiteral("Eng"))->asString(), QStringLiteral("tr año 0"));
        QVERIFY(QFile::remove(fx.filePath(QStringLiteral("esptoeng.db"))));
        if (replace) {
            writeDictionary(fx, QStringLiteral("other.db"), {"uno"});
            QVERIFY(QFile::rename(fx.filePath(QStringLiteral("other.db")),
                                  fx.filePath(QStringLiteral("esptoeng.db"))));
        }
        table->next();
        QString message;
        try {
            table->fieldByName(QStringLiteral("Eng"))->asString();
        } catch (const EDatabaseError& e) {
            message = e.message();
        }
        QVERIFY2(message.contains(expected) && message.contains(QStringLiteral("esptoeng.db")),
                 qPrintable(message));
        // Held fields still answer; the grid's read of a file field shows nothing instead.
        QCOMPARE(table->fieldByName(QStringLiteral("Esp"))->asString(), QStringLiteral("casa"));
        QCOMPARE(table->valueAt(1, 1).toString(), QString());
        // A search over the file fails the same way and leaves the table usable.
        message.clear();
        try {
            table->setOnFilterRecord(prefixHook(QStringLiteral("Eng"), QStringLiteral("tr"), true));
            table->setFiltered(true);
        } catch (const EDatabaseError& e) {
            message = e.message();
        }
        QVERIFY2(message.contains(expected), qPrintable(message));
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
            QString message;
            try {
                write();
            } catch (const EDatabaseError& e) {
                message = e.message();
            }
            QCOMPARE(message, QStringLiteral("Cannot modify a read-only dataset"));
            QCOMPARE(table->recordCount(), 2);
        }
    }
};

VELORIN_TEST_MAIN_CORE(TestReadOnlyTable)
#include "test_ReadOnlyTable.moc"
