// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "SqlFixture.h"
#include "TestMain.h"
#include "db/DataLink.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using velorin::EDatabaseError;
using velorin::db::DataLink;
using velorin::db::DataSource;
using velorin::db::FieldType;
using velorin::db::FilterRecordHook;
using velorin::db::Table;
using velorin::tests::errorOf;

namespace {

// Reads column 0 of every row the table counts as visible, without moving the cursor, so with a
// filter on only accepted records appear, in order. An empty or fully filtered table gives an
// empty list.
QStringList headwords(Table& table)
{
    QStringList words;
    for (int row = 0; row < table.recordCount(); ++row)
        words << table.valueAt(row, 0).toString();
    return words;
}

// A link whose bindFields throws while fail is set. It counts every bind and unbind so a test can
// check that a failed open unbinds exactly as often as it bound.
class ThrowingLink : public DataLink
{
public:
    void bindFields() override
    {
        ++binds;
        if (fail)
            throw EDatabaseError(QStringLiteral("memo: Field 'Tarih' not found"));
    }
    void unbindFields() override { ++unbinds; }
    // Starts true, so the first open through this link fails.
    bool fail = true;
    int binds = 0;
    int unbinds = 0;
};

// Rows of a fixture file's table, counted with SQLite itself.
int storedRows(const SqlFixture& fx, const QString& file, const QString& where = QStringLiteral("1"))
{
    // A connection of its own, opened read-only, so the count shows what is in the file on disk
    // and not what the Table still holds pending.
    sqlite3* db = nullptr;
    sqlite3_open_v2(fx.filePath(file).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // The where text is spliced in as raw SQL. The default "1" counts every row. The table queried
    // is the one named by SqlFixture::stem of the file name.
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(SqlFixture::stem(file), where);
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    // Gives -1 when the step yields no row, for instance after a failed prepare left stmt null.
    // This keeps a failure apart from an empty table, which counts 0.
    const int n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

// Stands for a control holding a changed text: writes it into Esp when the table asks.
class WritingLink : public DataLink
{
public:
    // Every call is counted, even ones that write nothing. An empty text returns before touching
    // the dataset. A throw leaves text in place, so a later call can still write it. Clearing text
    // after a write keeps a repeated call from writing it twice.
    void updateRecord() override
    {
        ++asked;
        if (text.isEmpty())
            return;
        if (fail)
            throw EDatabaseError(QStringLiteral("cannot take it"));
        dataSet()->fieldByName(QStringLiteral("Esp"))->setAsString(text);
        text.clear();
    }
    // Records the previous source on every change. Attaching gives nullptr; the source's
    // destruction gives that source.
    void sourceChanged(DataSource* previous) override { changes << previous; }
    QString text;
    bool fail = false;
    int asked = 0;
    QList<DataSource*> changes;
};

// A one-record dictionary table with a link on its data source, a record appended.
struct AppendingThroughLink
{
    // Members are declared in dependency order. Destruction therefore runs link, source, table,
    // then fixture, so each object goes before what it points at.
    SqlFixture fx;
    Table table;
    DataSource source;
    WritingLink link;

    // Leaves the table in Insert mode on an appended record with no field set. The link is
    // attached before open, so it is bound when the table opens.
    AppendingThroughLink()
    {
        fx.dictionary(QStringLiteral("d.db"), {"uno"});
        fx.setUp(table, QStringLiteral("d.db"));
        source.setDataSet(&table);
        link.setDataSource(&source);
        table.open();
        table.append();
    }
};

// What filterFlagRules does once its setup is done. OpenWithFlagOn skips the earlier open, so the
// flag is already set when the table opens.
enum class FilterAction
{
    FlagOn,
    FlagOff,
    ReplaceHook,
    OpenWithFlagOn
};

} // namespace

// Needed so QTest::addColumn and QFETCH can carry FilterAction values.
Q_DECLARE_METATYPE(FilterAction)

class TestTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Checks how declared column types map to field types. An autoincrement integer key maps to
    // AutoIncrement, DOUBLE to Number, VARCHAR(25) to Text of size 25, TIMESTAMP to DateTime, TEXT
    // to a blob Memo, and INTEGER to Integer.
    void fieldsComeInTableOrderWithTheirTypes()
    {
        SqlFixture fx;
        fx.run(
            QStringLiteral("YAPGEREK.DB"),
            QStringLiteral(
                "CREATE TABLE YAPGEREK (NO INTEGER PRIMARY KEY AUTOINCREMENT, PNO DOUBLE, ADI VARCHAR(25),"
                " TARIH TIMESTAMP, NOTE TEXT, N INTEGER);"
                "INSERT INTO YAPGEREK (PNO, ADI, TARIH, NOTE, N) VALUES (12, 'Ayşe', '2026-12-11', NULL, 7);"
                "INSERT INTO YAPGEREK (PNO, ADI) VALUES (1.5, NULL);"));
        Table table;
        fx.setUp(table, QStringLiteral("YAPGEREK.DB"));
        table.open();
        QCOMPARE(table.fieldNames(), QStringList({"NO", "PNO", "ADI", "TARIH", "NOTE", "N"}));
        const QList<FieldType> types{FieldType::AutoIncrement, FieldType::Number, FieldType::Text,
                                     FieldType::DateTime,      FieldType::Memo,   FieldType::Integer};
        for (int i = 0; i < table.fieldCount(); ++i)
            QCOMPARE(table.field(i)->dataType(), types[i]);
        QCOMPARE(table.field(2)->size(), 25);
        // A column without a declared length reports size 0.
        QCOMPARE(table.field(1)->size(), 0);
        QVERIFY(table.field(4)->isBlob());
        QVERIFY(table.field(3)->isDateTime());

        // NO is 1 as the first autoincrement value. PNO was stored as the double 12 and reads as
        // "12", not "12.0".
        QCOMPARE(table.fieldByName(QStringLiteral("NO"))->asString(), QStringLiteral("1"));
        QCOMPARE(table.fieldByName(QStringLiteral("PNO"))->asString(), QStringLiteral("12"));
        QCOMPARE(table.fieldByName(QStringLiteral("ADI"))->asString(), QStringLiteral("Ayşe"));
        // A NULL field reports isNull, yet reads as an empty string rather than throwing.
        QVERIFY(table.fieldByName(QStringLiteral("NOTE"))->isNull());
        QCOMPARE(table.fieldByName(QStringLiteral("NOTE"))->asString(), QString());
        // Columns left out of the second INSERT, and the explicit NULL for ADI, come back null on
        // that row.
        table.next();
        QCOMPARE(table.fieldByName(QStringLiteral("PNO"))->asString(), QStringLiteral("1.5"));
        QVERIFY(table.fieldByName(QStringLiteral("ADI"))->isNull());
    }

    // Lookup ignores letter case, but fieldName keeps the spelling the table declares. findField
    // returns null for an unknown name, while fieldByName throws with the name in its message.
    void fieldLookupIgnoresLetterCase()
    {
        SqlFixture fx;
        fx.run(QStringLiteral("esptoeng.db"),
               QStringLiteral("CREATE TABLE esptoeng (ESP VARCHAR(20), Eng TEXT); INSERT INTO esptoeng "
                              "VALUES ('casa', 'house');"));
        Table table;
        fx.setUp(table, QStringLiteral("esptoeng.db"));
        table.open();
        QCOMPARE(table.findField(QStringLiteral("esp")), table.field(0));
        QCOMPARE(table.fieldByName(QStringLiteral("Esp"))->asString(), QStringLiteral("casa"));
        QCOMPARE(table.fieldByName(QStringLiteral("ENG"))->fieldName(), QStringLiteral("Eng"));
        QCOMPARE(table.findField(QStringLiteral("Tarih")), nullptr);
        QCOMPARE(errorOf([&] { table.fieldByName(QStringLiteral("Tarih")); }),
                 QStringLiteral("Field 'Tarih' not found"));
    }

    void navigationAndBeginEndFlags()
    {
        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {"uno", "dos", "tres"});
        Table table;
        fx.setUp(table, QStringLiteral("d.db"));
        DataSource source;
        source.setDataSet(&table);
        // The spy is attached before open, so the open's own signals are caught and then cleared
        // below.
        QSignalSpy current(&source, &DataSource::currentChanged);
        table.open();
        auto at = [&] { return table.fieldByName(QStringLiteral("Esp"))->asString(); };
        QCOMPARE(at(), QStringLiteral("uno"));
        QVERIFY(table.bof());
        QVERIFY(!table.eof());
        // From here only the moves made after opening are counted.
        current.clear();
        table.next();
        QCOMPARE(at(), QStringLiteral("dos"));
        QVERIFY(!table.bof() && !table.eof());
        QCOMPARE(current.count(), 1);
        table.last();
        QCOMPARE(at(), QStringLiteral("tres"));
        // eof is already true while standing on the last record, not only past it.
        QVERIFY(table.eof());
        // next at the end stays on "tres" and sends no signal. The count of 2 is the earlier next
        // plus last.
        table.next();
        QCOMPARE(at(), QStringLiteral("tres"));
        QCOMPARE(current.count(), 2);
        // From row 2, two priors reach row 0, where bof holds again.
        table.prior();
        table.prior();
        QCOMPARE(at(), QStringLiteral("uno"));
        QVERIFY(table.bof());
        table.moveToRow(2);
        QCOMPARE(table.currentRow(), 2);
        // valueAt reads row 1, column 1 without moving the cursor, which stays at row 2. The
        // dictionary fixture's Eng value for "dos" is "tr dos".
        QCOMPARE(table.valueAt(1, 1).toString(), QStringLiteral("tr dos"));
        QCOMPARE(table.recordCount(), 3);
    }

    // An open empty table is both bof and eof, stands on row -1, and takes next and last without
    // throwing. Its fields read as null and empty.
    void emptyTableOpens()
    {
        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {});
        Table table;
        fx.setUp(table, QStringLiteral("d.db"));
        table.open();
        QVERIFY(table.active());
        QVERIFY(table.isEmpty());
        QVERIFY(table.bof() && table.eof());
        QCOMPARE(table.recordCount(), 0);
        QCOMPARE(table.currentRow(), -1);
        table.next();
        table.last();
        QCOMPARE(table.fieldByName(QStringLiteral("Eng"))->asString(), QString());
        QVERIFY(table.fieldByName(QStringLiteral("Eng"))->isNull());
    }

    // flagBefore is set before the table opens and rowBefore is where the cursor stands before the
    // action. hookCalls counts hook calls made by the action alone.
    void filterFlagRules_data()
    {
        QTest::addColumn<bool>("flagBefore");
        QTest::addColumn<int>("rowBefore");
        QTest::addColumn<FilterAction>("action");
        QTest::addColumn<bool>("flagArgument");
        QTest::addColumn<QStringList>("visibleAfter");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<int>("hookCalls");

        // Three of the four headwords start with "a". A pass over them therefore calls the hook 4
        // times and keeps 3 records.
        const QStringList all{"ab", "b", "ac", "ad"};
        const QStringList withA{"ab", "ac", "ad"};
        const QStringList withAc{"ac"};
        // The cursor stood on row 2 ("ac"), yet turning the filter on puts it on the first visible
        // row, 0.
        QTest::newRow("on from off tests every record")
            << false << 2 << FilterAction::FlagOn << true << withA << 0 << 4;
        QTest::newRow("on while on re-runs from the start")
            << true << 2 << FilterAction::FlagOn << true << withA << 0 << 4;
        QTest::newRow("off from on shows all at the first")
            << true << 2 << FilterAction::FlagOff << false << all << 0 << 0;
        // Even with nothing to undo, the cursor moves from row 3 to row 0.
        QTest::newRow("off while off still goes to the first")
            << false << 3 << FilterAction::FlagOff << false << all << 0 << 0;
        // The new "ac" hook is tried on all 4 stored records, not only the 3 visible ones, and
        // keeps just "ac".
        QTest::newRow("new hook while on re-runs")
            << true << 1 << FilterAction::ReplaceHook << true << withAc << 0 << 4;
        QTest::newRow("new hook while off changes nothing")
            << false << 3 << FilterAction::ReplaceHook << false << all << 3 << 0;
        // rowBefore is unused here, since open and moveToRow are skipped for this action.
        QTest::newRow("flag set before opening filters at open")
            << true << 0 << FilterAction::OpenWithFlagOn << true << withA << 0 << 4;
    }

    void filterFlagRules()
    {
        QFETCH(bool, flagBefore);
        QFETCH(int, rowBefore);
        QFETCH(FilterAction, action);
        QFETCH(bool, flagArgument);
        QFETCH(QStringList, visibleAfter);
        QFETCH(int, rowAfter);
        QFETCH(int, hookCalls);

        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {"ab", "b", "ac", "ad"});
        Table table;
        fx.setUp(table, QStringLiteral("d.db"));
        int calls = 0;
        const QString name = QStringLiteral("esp");
        // Builds a hook that accepts records whose esp field starts with prefix. procedure is the
        // identity that sameProcedure compares.
        auto prefixHook = [&](const QString& prefix, const void* procedure) {
            FilterRecordHook hook;
            hook.callback = [&calls, &name, prefix](Table& t, bool& accept) {
                ++calls;
                // The table hands the hook accept already set to true.
                QVERIFY(accept);
                accept = t.fieldByName(name)->asStringView().startsWith(prefix);
            };
            hook.procedure = procedure;
            return hook;
        };
        // Two distinct statics have distinct addresses even with equal values, so the two hooks'
        // procedures differ. Being static, the addresses outlive every hook built here.
        static const int procA = 0;
        static const int procAc = 0;
        table.setOnFilterRecord(prefixHook(QStringLiteral("a"), &procA));
        table.setFiltered(flagBefore);
        if (action != FilterAction::OpenWithFlagOn) {
            table.open();
            table.moveToRow(rowBefore);
        }
        // Calls made during open or setup are not part of the expected count.
        calls = 0;
        // The source is attached only now, so the spy sees nothing but the action's signals.
        DataSource source;
        source.setDataSet(&table);
        QSignalSpy current(&source, &DataSource::currentChanged);
        switch (action) {
        case FilterAction::FlagOn:
        case FilterAction::FlagOff:
            table.setFiltered(flagArgument);
            // Setting the flag, even to its current value, reports at least one current-record
            // change.
            QVERIFY(current.count() >= 1);
            break;
        case FilterAction::ReplaceHook:
            table.setOnFilterRecord(prefixHook(QStringLiteral("ac"), &procAc));
            // A hook with an empty prefix, and so a different callback, passes this check because
            // it carries the same procedure.
            QVERIFY(table.onFilterRecord().sameProcedure(prefixHook({}, &procAc)));
            break;
        case FilterAction::OpenWithFlagOn:
            table.open();
            break;
        }
        QCOMPARE(table.filtered(), flagArgument);
        QCOMPARE(headwords(table), visibleAfter);
        QCOMPARE(table.currentRow(), rowAfter);
        QCOMPARE(calls, hookCalls);
        // The fields show the record at rowAfter in the visible list.
        QCOMPARE(table.fieldByName(QStringLiteral("Esp"))->asString(), visibleAfter.value(rowAfter));
    }

    // With the flag on but no hook set, every record passes.
    void filterOnWithoutHookPassesEverything()
    {
        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {"x", "y"});
        Table table;
        fx.setUp(table, QStringLiteral("d.db"));
        table.setFiltered(true);
        table.open();
        QCOMPARE(table.recordCount(), 2);
    }

    // A hook that rejects everything leaves the table in the same state as an empty one.
    void filterRejectingAllLeavesNoRecord()
    {
        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {"x", "y"});
        Table table;
        fx.setUp(table, QStringLiteral("d.db"));
        table.open();
        FilterRecordHook none;
        none.callback = [](Table&, bool& accept) { accept = false; };
        table.setOnFilterRecord(none);
        table.setFiltered(true);
        QCOMPARE(table.recordCount(), 0);
        QVERIFY(table.bof() && table.eof() && table.isEmpty());
        QCOMPARE(table.fieldByName(QStringLiteral("Esp"))->asString(), QString());
    }

    // expected is a substring of the message. "%1" stands for the fixture's folder and is filled
    // in by the test.
    void openingErrorsNameAliasAndTable_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unknown alias") << "nosuch"
                                       << "d.db"
                                       << "alias 'nosuch' is not configured";
        QTest::newRow("missing folder") << "gone"
                                        << "d.db"
                                        << "does not exist";
        QTest::newRow("alias path naming a file") << "file"
                                                  << "d.db"
                                                  << "the alias's path '%1/notes.db' is a file, not a folder";
        QTest::newRow("missing file") << "test"
                                      << "missing.db"
                                      << "there is no file 'missing.db'";
        QTest::newRow("not a table") << "test"
                                     << "notes.db"
                                     << "is not a table";
        QTest::newRow("Paradox table") << "test"
                                       << "HASTA.DB"
                                       << "velorin-db import-paradox";
        QTest::newRow("no table of that name") << "test"
                                               << "other.db"
                                               << "no table named 'other'";
        QTest::newRow("folder as table") << "test"
                                         << "sub"
                                         << "is not a file";
    }

    // One folder holds a target for every failure: a plain text notes.db, a file carrying a
    // Paradox header, a SQLite file whose only table has another name, and a subfolder. Alias
    // "gone" points at a path that does not exist, and alias "file" points at notes.db.
    void openingErrorsNameAliasAndTable()
    {
        QFETCH(QString, alias);
        QFETCH(QString, tableName);
        QFETCH(QString, expected);
        SqlFixture fx;
        {
            QFile notes(fx.filePath(QStringLiteral("notes.db")));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("just some words\n");
        }
        {
            // A Paradox 7 header: record size, header size 2048, file type 0, table size 2, version 12.
            QByteArray header(2048, '\0');
            header[0] = 0x40;
            header[3] = 0x08;
            header[5] = 0x02;
            header[0x39] = 0x0c;
            QFile paradox(fx.filePath(QStringLiteral("HASTA.DB")));
            QVERIFY(paradox.open(QIODevice::WriteOnly));
            paradox.write(header);
        }
        fx.run(QStringLiteral("other.db"), QStringLiteral("CREATE TABLE something (a TEXT);"));
        QVERIFY(QDir(fx.path()).mkdir(QStringLiteral("sub")));
        auto aliases = fx.aliases();
        aliases.add(QStringLiteral("gone"), fx.filePath(QStringLiteral("gone")));
        aliases.add(QStringLiteral("file"), fx.filePath(QStringLiteral("notes.db")));

        Table table;
        table.setAliases(aliases);
        table.setDatabaseName(alias);
        table.setTableName(tableName);
        const QString message = errorOf([&] { table.open(); });
        expected.replace(QStringLiteral("%1"), fx.path());
        QVERIFY2(message.contains(expected), qPrintable(message));
        // Besides the reason, every message quotes both the alias and the table name.
        QVERIFY2(message.contains(QStringLiteral("'%1'").arg(alias)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("'%1'").arg(tableName)), qPrintable(message));
        // A failed open leaves the table inactive, with no fields.
        QVERIFY(!table.active());
        QCOMPARE(table.fieldCount(), 0);
    }

    // A hook that fails halfway through a pass leaves the records it accepted so far; the
    // cursor, which stood beyond them, goes to the first of them rather than past the end.
    void failingFilterHookLeavesTheCursorOnAVisibleRecord()
    {
        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {"a1", "a2", "b", "c"});
        Table table;
        fx.setUp(table, QStringLiteral("d.db"));
        table.open();
        // The cursor stands on row 3, which lies beyond the two records the hook accepts.
        table.last();
        FilterRecordHook hook;
        hook.callback = [](Table& t, bool& accept) {
            const QString word = t.fieldByName(QStringLiteral("Esp"))->asString();
            if (word == QLatin1String("b"))
                throw EDatabaseError(QStringLiteral("hook failed"));
            accept = word.startsWith(QLatin1Char('a'));
        };
        table.setOnFilterRecord(hook);
        // The hook throws on "b", the third record. The pass stops there, having accepted "a1" and
        // "a2", and never tests "c".
        QCOMPARE(errorOf([&] { table.setFiltered(true); }), QStringLiteral("hook failed"));
        QCOMPARE(headwords(table), QStringList({"a1", "a2"}));
        // Row 3 would be past the 2 visible records, so the cursor falls back to row 0.
        QCOMPARE(table.currentRow(), 0);
        QCOMPARE(table.fieldByName(QStringLiteral("Esp"))->asString(), QStringLiteral("a1"));
    }

    // An open that fails while binding links unbinds once for its one bind. It never reports the
    // table active.
    void failedBindingClosesTheTableAgain()
    {
        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {"uno"});
        Table table;
        fx.setUp(table, QStringLiteral("d.db"));
        DataSource source;
        source.setDataSet(&table);
        ThrowingLink link;
        link.setDataSource(&source);
        QSignalSpy active(&source, &DataSource::activeChanged);
        QCOMPARE(errorOf([&] { table.open(); }), QStringLiteral("memo: Field 'Tarih' not found"));
        QVERIFY(!table.active());
        QCOMPARE(link.binds, 1);
        QCOMPARE(link.unbinds, 1);
        QCOMPARE(active.count(), 0);

        // Once binding succeeds, open sends activeChanged(true). close then sends false and
        // unbinds a second time.
        link.fail = false;
        table.open();
        QVERIFY(table.active());
        QCOMPARE(active.count(), 1);
        QCOMPARE(active.at(0).at(0).toBool(), true);
        table.close();
        QCOMPARE(link.unbinds, 2);
        QCOMPARE(active.count(), 2);
        QCOMPARE(active.at(1).at(0).toBool(), false);
    }

    // Posting, starting another record and closing each make the table store its pending record.
    void linksWriteBeforeTheRecordIsStored_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("post") << "post";
        QTest::newRow("another record started") << "insert";
        QTest::newRow("table closed") << "close";
    }
    // Each way of storing must first ask the link to write its text, or the row with "dos" would
    // never reach the file.
    void linksWriteBeforeTheRecordIsStored()
    {
        QFETCH(QString, how);
        AppendingThroughLink a;
        SqlFixture& fx = a.fx;
        Table& table = a.table;
        WritingLink& link = a.link;
        // Nothing was written through the table itself: only the link's text makes the record.
        link.text = QStringLiteral("dos");
        if (how == QLatin1String("post"))
            table.post();
        else if (how == QLatin1String("insert"))
            table.insert();
        else
            table.close();
        // At least once, since some paths may ask the link more than once.
        QVERIFY(link.asked >= 1);
        QCOMPARE(storedRows(fx, QStringLiteral("d.db"), QStringLiteral("Esp = 'dos'")), 1);
    }

    // A link that throws aborts post and insert alike. The table stays in Insert mode and the file
    // keeps only its 1 original row.
    void linkThatCannotWriteKeepsTheRecordPending()
    {
        AppendingThroughLink a;
        SqlFixture& fx = a.fx;
        Table& table = a.table;
        WritingLink& link = a.link;
        link.text = QStringLiteral("dos");
        link.fail = true;
        QCOMPARE(errorOf([&] { table.post(); }), QStringLiteral("cannot take it"));
        QCOMPARE(table.state(), velorin::db::DataSetState::Insert);
        QCOMPARE(errorOf([&] { table.insert(); }), QStringLiteral("cannot take it"));
        QCOMPARE(table.state(), velorin::db::DataSetState::Insert);
        QCOMPARE(storedRows(fx, QStringLiteral("d.db")), 1);
        // The link kept its text when it failed, so this post writes "dos".
        link.fail = false;
        table.post();
        QCOMPARE(storedRows(fx, QStringLiteral("d.db"), QStringLiteral("Esp = 'dos'")), 1);
    }

    // Destroying a DataSource clears the pointer of every link still attached to it and tells each
    // link which source it lost.
    void linkForgetsItsDestroyedSource()
    {
        WritingLink link;
        auto source = std::make_unique<DataSource>();
        DataSource* raw = source.get();
        link.setDataSource(raw);
        QCOMPARE(source->links().size(), std::size_t(1));
        source.reset();
        QCOMPARE(link.dataSource(), nullptr);
        QCOMPARE(link.changes, (QList<DataSource*>{nullptr, raw}));
    }

    // A second open on an open table keeps the cursor on row 1 and sends no activeChanged.
    void openingAnOpenTableDoesNothing()
    {
        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {"uno", "dos"});
        Table table;
        fx.setUp(table, QStringLiteral("d.db"));
        table.open();
        table.next();
        QSignalSpy active(&table, &Table::activeChanged);
        table.open();
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(active.count(), 0);
    }
};

VELORIN_TEST_MAIN_CORE(TestTable)
#include "test_Table.moc"
