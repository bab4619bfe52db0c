// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClinicFixture.h"
#include "ErrorOf.h"
#include "LinkedClinicTables.h"
#include "ServerClinicFixture.h"
#include "TableSteps.h"
#include "TestMain.h"
#include "db/Table.h"

#include <QTest>

using velorin::db::DataSetState;
using velorin::db::FilterRecordHook;
using velorin::db::Table;
// The table helpers of TableSteps.h and errorOf.
using namespace velorin::tests;

namespace {

// Runs a case on the storage the row names, with that storage's clinic fixture.
template <typename Case> void onStorage(const QString& storage, Case&& body)
{
    // Only the exact name "server" selects the PostgreSQL fixture; any other value runs on the
    // file fixture. The case is a generic lambda, so one body is compiled for both fixture types.
    // Each fixture lives only for the length of its branch.
    if (storage == QLatin1String("server")) {
        ServerClinicFixture fx;
        body(fx);
    } else {
        ClinicFixture fx;
        body(fx);
    }
}

// The storage column comes first in every data-driven case here, so the other columns are added
// after it.
void addStorages()
{
    QTest::addColumn<QString>("storage");
}

} // namespace

// The engine's behaviour is the same on every storage: a table file and a table on a
// PostgreSQL server run through one table of cases.
class TestTableStorages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any case, since every case either has server rows or is server only.
    void initTestCase() { VELORIN_REQUIRE_PG_SERVER(); }

    // Steps: E edit, I insert, W write ADI, P post, C cancel, D delete, N next.
    void recordStatesAndSettling_data()
    {
        // The step columns take steps, the expected state, the stored ADI column and the expected
        // error, in the order the test function fetches them. "initial" is the stored order of the
        // three records before any step.
        addStorages();
        addStepColumns();
        const QStringList initial{"b", "a", "c"};
        const QString notEditing = QStringLiteral("Dataset not in edit or insert mode");
        for (const QString& storage : {QStringLiteral("sqlite"), QStringLiteral("server")}) {
            // Each row is named with its storage as a prefix and has the storage already streamed
            // in. It is returned as a pointer because a deduced lambda return type would drop a
            // reference. The caller streams the remaining columns into the same row through
            // *row(...).
            const auto row = [&](const char* name) {
                QTestData& data =
                    QTest::newRow(qPrintable(storage + QStringLiteral(": ") + QLatin1String(name)));
                data << storage;
                return &data;
            };
            *row("edit, write, post") << "EWP" << DataSetState::Browse << QStringList{"x", "a", "c"} << "";
            *row("written insert stored by insert")
                << "IWI" << DataSetState::Insert << QStringList{"b", "a", "c", "x"} << "";
            *row("edit without writing dropped by insert") << "EI" << DataSetState::Insert << initial << "";
            *row("post of an unwritten insert stores it")
                << "IP" << DataSetState::Browse << QStringList{"b", "a", "c", ""} << "";
            *row("post in browse fails") << "P" << DataSetState::Browse << initial << notEditing;
            *row("cancel drops a written edit") << "EWC" << DataSetState::Browse << initial << "";
            *row("delete in insert drops it") << "IWD" << DataSetState::Browse << initial << "";
            *row("delete in browse deletes") << "D" << DataSetState::Browse << QStringList{"a", "c"} << "";
            *row("delete in edit deletes") << "EWD" << DataSetState::Browse << QStringList{"a", "c"} << "";
            *row("moving stores a written edit")
                << "EWN" << DataSetState::Browse << QStringList{"x", "a", "c"} << "";
        }
    }

    void recordStatesAndSettling()
    {
        QFETCH(QString, storage);
        QFETCH(QString, steps);
        QFETCH(DataSetState, state);
        QFETCH(QStringList, stored);
        QFETCH(QString, error);
        // The fixture's type differs per storage, so checkSteps is reached through a generic
        // lambda.
        onStorage(storage, [&](auto& fx) { checkSteps(fx, steps, error, state, stored); });
    }

    // Shared by the data functions of the cases that only need one row per storage.
    void storagesList_data()
    {
        addStorages();
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("server") << QStringLiteral("server");
    }

    // The examination page's road: the detail follows its master in pn1 order, a started
    // record carries the master's key, gets its number when stored and shows where it belongs.
    void masterAndDetail_data() { storagesList_data(); }

    void masterAndDetail()
    {
        QFETCH(QString, storage);
        // The three patients hold one, two and no examinations, read in that order as the master
        // moves.
        onStorage(storage, [&](auto& fx) {
            LinkedClinicTables tables(fx);
            tables.open();
            QCOMPARE(tables.patients->fieldNames().size(), 4);
            QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList{"a"});
            tables.patients->next();
            QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList({"b", "c"}));
            tables.patients->next();
            QVERIFY(tables.exams->isEmpty());
            // edit() on an empty detail starts an insert instead, and the new record already
            // carries the master's key, 3.
            tables.exams->edit();
            QCOMPARE(tables.exams->state(), DataSetState::Insert);
            QCOMPARE(current(*tables.exams, QStringLiteral("PNO")), QStringLiteral("3"));
            // ADI is written as "Çağlayan" but read back and stored as "Çağla" on both storages.
            // The complaint holds a tab, quotes and a newline, which must come back unchanged.
            tables.exams->fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("Çağlayan"));
            tables.exams->fieldByName(QStringLiteral("TARIH"))->setAsString(QStringLiteral("2026-12-11"));
            tables.exams->fieldByName(QStringLiteral("SIKAYETI"))
                ->setAsString(QStringLiteral("ağrı\tve \"sızı\"\n"));
            // Moving the master settles the written record.
            tables.patients->prior();
            // Moving the master stored the new record, so the second patient's examinations are
            // unchanged and the third patient shows it.
            QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList({"b", "c"}));
            tables.patients->last();
            QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList{"Çağla"});
            QCOMPARE(current(*tables.exams, QStringLiteral("NO")), QStringLiteral("4"));
            QCOMPARE(current(*tables.exams, QStringLiteral("TARIH")), QStringLiteral("2026-12-11"));
            QCOMPARE(current(*tables.exams, QStringLiteral("SIKAYETI")),
                     QStringLiteral("ağrı\tve \"sızı\"\n"));
            // The file storage returns PNO with a decimal part, "3.0", and the server returns "3".
            // Both hold the same key.
            QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"),
                              QStringLiteral("SELECT ADI, PNO FROM YAPGEREK WHERE NO=4")),
                     QStringList{storage == QLatin1String("server") ? "Çağla|3" : "Çağla|3.0"});

            // A time of day and a fraction survive the trip.
            tables.exams->edit();
            tables.exams->fieldByName(QStringLiteral("TARIH"))
                ->setAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(9, 30)));
            // PNO 2.5 is a fraction, and it moves this record away from the master it was linked
            // to.
            tables.exams->fieldByName(QStringLiteral("PNO"))->setAsString(QStringLiteral("2.5"));
            tables.exams->post();
            tables.exams->close();
            tables.patients->close();
            // Unlinking happens while both tables are closed, so the reopened table reads every
            // examination instead of one master's.
            tables.exams->setMasterSource(nullptr);
            tables.exams->open();
            tables.exams->last();
            QCOMPARE(current(*tables.exams, QStringLiteral("TARIH")), QStringLiteral("2026-01-02T09:30:00"));
            // A number is shown in the default locale's format, so the expected text comes from
            // that locale and not from a fixed string.
            QCOMPARE(current(*tables.exams, QStringLiteral("PNO")), QLocale().toString(2.5));
            // With PNO 2.5, "Çağla" now comes after the records whose PNO is 1 and 2.
            QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList({"a", "b", "c", "Çağla"}));
        });
    }

    // Under the clinic's own locale, whose decimal separator is a comma: numbers are stored as
    // their values, the index orders them by value and the master link matches them by value.
    void numbersUnderACommaLocale_data() { storagesList_data(); }

    void numbersUnderACommaLocale()
    {
        QFETCH(QString, storage);
        // "before" is built first and takes the default locale still in force; only then does the
        // constructor switch it. The destructor puts it back at the end of the test function, also
        // when a failing check leaves the lambda early.
        const struct Locale
        {
            QLocale before;
            Locale() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
            ~Locale() { QLocale::setDefault(before); }
        } turkish;
        onStorage(storage, [&](auto& fx) {
            Table exams;
            fx.setUp(exams, QStringLiteral("YAPGEREK.DB"));
            exams.setIndexName(QStringLiteral("pn1"));
            exams.open();
            // Walks from the first record to the named one; there is no end check, so the name
            // must exist.
            const auto setPno = [&](const QString& name, const QString& pno) {
                exams.first();
                while (current(exams, QStringLiteral("ADI")) != name)
                    exams.next();
                exams.edit();
                exams.fieldByName(QStringLiteral("PNO"))->setAsString(pno);
                exams.post();
            };
            // Ordered as text the values would run 10, 10,25, 9,5; ordered by value they run 9,5 <
            // 10 < 10,25. The expected a, c, b is therefore the value order.
            setPno(QStringLiteral("b"), QStringLiteral("10,25"));
            setPno(QStringLiteral("a"), QStringLiteral("9,5"));
            setPno(QStringLiteral("c"), QStringLiteral("10"));
            QCOMPARE(column(exams, QStringLiteral("ADI")), QStringList({"a", "c", "b"}));
            QCOMPARE(column(exams, QStringLiteral("PNO")), QStringList({"9,5", "10", "10,25"}));
            // Multiplying by 100 and casting to an integer shows the stored values as plain
            // numbers (1025, 950, 1000) in NO order b, a, c, independent of any locale.
            QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"),
                              QStringLiteral("SELECT ADI || ':' || CAST(PNO * 100 AS INTEGER) FROM YAPGEREK "
                                             "ORDER BY NO")),
                     QStringList({"b:1025", "a:950", "c:1000"}));
            // Reopening reads the stored values back and must show them in the same comma text.
            exams.close();
            exams.open();
            QCOMPARE(column(exams, QStringLiteral("PNO")), QStringList({"9,5", "10", "10,25"}));
            exams.close();

            // The master's key as text "12,0" selects the examinations whose PNO is 12.
            fx.run(QStringLiteral("HASTA.DB"),
                   QStringLiteral("UPDATE HASTA SET SOYADI = '12,0' WHERE NO = 2"));
            fx.run(QStringLiteral("YAPGEREK.DB"),
                   QStringLiteral("UPDATE YAPGEREK SET PNO = 12 WHERE ADI <> 'a'"));
            LinkedClinicTables tables(fx);
            // The master field is switched to the text column before open, so the link compares
            // SOYADI's "12,0" against the numeric PNO.
            tables.exams->setMasterFields(QStringLiteral("SOYADI"));
            tables.open();
            tables.patients->next();
            QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList({"b", "c"}));
            // A filter hook makes the link test each record instead of halving the index order.
            FilterRecordHook everyRecord;
            everyRecord.callback = [](Table&, bool& accept) { accept = true; };
            tables.exams->setOnFilterRecord(everyRecord);
            tables.exams->setFiltered(true);
            QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList({"b", "c"}));
            // A new record takes the master's value as a number and shows it as "12", not "12,0".
            tables.exams->insert();
            QCOMPARE(current(*tables.exams, QStringLiteral("PNO")), QStringLiteral("12"));
        });
    }

    void keyViolationKeepsTheRecordPending_data() { storagesList_data(); }

    void keyViolationKeepsTheRecordPending()
    {
        QFETCH(QString, storage);
        onStorage(storage, [&](auto& fx) {
            // The unique index is made before the table opens, so inserting "a" a second time
            // collides with the existing "a".
            fx.run(QStringLiteral("YAPGEREK.DB"),
                   QStringLiteral("CREATE UNIQUE INDEX adi ON YAPGEREK (ADI)"));
            Table table;
            openOn(fx, table);
            table.insert();
            table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("a"));
            // The failing post raises an error that must name the kind of failure and the table
            // file.
            const QString message = errorOf([&] { table.post(); });
            QVERIFY2(message.contains(QStringLiteral("key violation")) &&
                         message.contains(QStringLiteral("YAPGEREK.DB")),
                     qPrintable(message));
            // The record stays in insert with what was written, so it can be corrected and posted
            // again.
            QCOMPARE(table.state(), DataSetState::Insert);
            QCOMPARE(current(table, QStringLiteral("ADI")), QStringLiteral("a"));
            table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("z"));
            table.post();
            QCOMPARE(table.state(), DataSetState::Browse);
            // Only the corrected record was stored: the table and the storage both count four.
            QCOMPARE(table.recordCount(), 4);
            QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT count(*) FROM YAPGEREK")),
                     QStringList{"4"});
        });
    }

    // An opening that fails names the table and its alias, and says why.
    void openingFailuresSayWhy_data()
    {
        // Each row gives the table to open, the index to set, a connection for the alias
        // "dorhasta" (empty keeps the fixture's own) and the text the error must hold. The
        // missing-index row runs on both storages; the rest are server only.
        addStorages();
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("error");
        for (const char* storage : {"sqlite", "server"})
            QTest::newRow(qPrintable(QStringLiteral("%1: missing index").arg(QLatin1String(storage))))
                << storage << "YAPGEREK.DB"
                << "pn2" << QString() << "the table has no index 'pn2'";
        QTest::newRow("server: missing table")
            << "server"
            << "MISSING.DB" << QString() << QString() << "the database server has no table 'MISSING'";
        QTest::newRow("server: unreachable")
            << "server"
            << "YAPGEREK.DB" << QString() << "host=/nonexistent dbname=clinic"
            << "the database server cannot be reached";
        // The password row expects the error to report that the alias holds a password without
        // repeating it; the check below rejects any message containing "secret".
        QTest::newRow("server: password in the alias")
            << "server"
            << "YAPGEREK.DB" << QString() << "dbname=clinic password=secret"
            << "holds a password";
    }

    void openingFailuresSayWhy()
    {
        QFETCH(QString, storage);
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, connection);
        QFETCH(QString, error);
        onStorage(storage, [&](auto& fx) {
            Table t;
            fx.setUp(t, table);
            if (!connection.isEmpty()) {
                velorin::db::Aliases aliases;
                aliases.addServer(QStringLiteral("dorhasta"), connection);
                t.setAliases(aliases);
            }
            t.setIndexName(index);
            const QString message = errorOf([&] { t.open(); });
            // Every message must name the alias 'dorhasta' and the quoted table, including the
            // rows that keep the fixture's alias.
            QVERIFY2(message.contains(error) && message.contains(QStringLiteral("'dorhasta'")) &&
                         message.contains(QStringLiteral("'%1'").arg(table)) &&
                         !message.contains(QStringLiteral("secret")),
                     qPrintable(message));
            // A failed open leaves the table closed.
            QVERIFY(!t.active());
        });
    }

    // Records are found by the primary key, whatever it is made of, also after a write
    // changed the key itself and another record took the old one.
    void serverRecordsFoundByTheirKey_data()
    {
        // Server only, so there is no storage column. One row has a single-column key and one a
        // two-column key.
        QTest::addColumn<QString>("table");
        QTest::newRow("whole number") << "CREATE TABLE k (id integer PRIMARY KEY, name varchar(10))";
        QTest::newRow("text and number")
            << "CREATE TABLE k (id integer, name varchar(10), PRIMARY KEY (name, id))";
    }

    // The first record's ID changes from 1 to 5, then a new record takes the freed key (1, 'a').
    // The later writes to 5 and to 1 must each reach their own row, which the query shows as
    // "1new", "2b", "5moved".
    void serverRecordsFoundByTheirKey()
    {
        QFETCH(QString, table);
        ServerClinicFixture fx;
        fx.run({}, table + QStringLiteral("; INSERT INTO k VALUES (1, 'a'), (2, 'b')"));
        Table k;
        openOn(fx, k, QStringLiteral("K.DB"));
        k.edit();
        k.fieldByName(QStringLiteral("ID"))->setAsString(QStringLiteral("5"));
        k.post();
        k.insert();
        k.fieldByName(QStringLiteral("ID"))->setAsString(QStringLiteral("1"));
        k.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("a"));
        k.post();
        // Both the moved record and the new one with its old key are written where they are.
        const auto moveTo = [&](const QString& id) {
            k.first();
            // Stops at the end if the ID is not there, and the comparison after it then fails
            // instead of looping on.
            while (current(k, QStringLiteral("ID")) != id && !k.eof())
                k.next();
            QCOMPARE(current(k, QStringLiteral("ID")), id);
        };
        moveTo(QStringLiteral("5"));
        k.edit();
        k.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("moved"));
        k.post();
        moveTo(QStringLiteral("1"));
        k.edit();
        k.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("new"));
        k.post();
        QCOMPARE(fx.query({}, QStringLiteral("SELECT id || name FROM k ORDER BY id")),
                 QStringList({"1new", "2b", "5moved"}));
        moveTo(QStringLiteral("5"));
        // Deleting also goes by the changed key: only the row keyed 5 goes, and a reopen reads
        // back the two that remain.
        k.deleteRecord();
        QCOMPARE(fx.query({}, QStringLiteral("SELECT id || name FROM k ORDER BY id")),
                 QStringList({"1new", "2b"}));
        k.close();
        k.open();
        QCOMPARE(k.recordCount(), 2);
    }

    // A server table is written by its primary key: without one it is read, and a write
    // says why it cannot be made.
    void serverTableWithoutPrimaryKeyIsOnlyRead()
    {
        ServerClinicFixture fx;
        // Without its primary key, the table can still be opened and read in its stored order.
        fx.run({}, QStringLiteral("ALTER TABLE YAPGEREK DROP CONSTRAINT yapgerek_pkey"));
        Table table;
        openOn(fx, table);
        QCOMPARE(column(table, QStringLiteral("ADI")), QStringList({"b", "a", "c"}));
        table.edit();
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("x"));
        const QString message = errorOf([&] { table.post(); });
        QVERIFY2(message.contains(QStringLiteral("has no primary key")), qPrintable(message));
        // The refused post leaves the edit pending, so it is cancelled before the delete is tried.
        QCOMPARE(table.state(), DataSetState::Edit);
        table.cancel();
        QVERIFY(errorOf([&] { table.deleteRecord(); }).contains(QStringLiteral("has no primary key")));
        // Neither the refused post nor the refused delete touched the storage: all three records
        // are still there.
        QCOMPARE(fx.query({}, QStringLiteral("SELECT count(*) FROM YAPGEREK")), QStringList{"3"});
    }
};

VELORIN_TEST_MAIN_CORE(TestTableStorages)
#include "test_TableStorages.moc"
