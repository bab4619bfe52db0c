// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClinicFixture.h"
#include "ErrorOf.h"
#include "LinkedClinicTables.h"
#include "TableSteps.h"
#include "TestMain.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EConvertError.h"
#include "runtime/EDatabaseError.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

using velorin::EDatabaseError;
using velorin::db::DataSetState;
using velorin::db::DataSource;
using velorin::db::Table;
using velorin::tests::column;
using velorin::tests::compareStored;
using velorin::tests::errorOf;
using velorin::tests::openOn;
using velorin::tests::runSteps;

// Checks how a Table moves between browse, edit and insert states, and when a pending record is
// stored or dropped, using a fresh ClinicFixture database for each test. Most tests open a Table
// on YAPGEREK.DB and drive it through edit, insert, append, post, cancel, delete and cursor moves.
// They then compare both the Table's view and what a direct query on the file returns.
// Master-detail tests link YAPGEREK to a master through a DataSource and check that moving,
// closing or destroying the master settles the detail's pending record. The rest check typed
// values, index order and the errors from key violations, locks and read-only files.
Q_DECLARE_METATYPE(DataSetState)

class TestTableWriting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Steps: E edit, I insert, A append, W write ADI, P post, C cancel, D delete, N next.
    void recordStatesAndSettling_data()
    {
        // empty clears YAPGEREK before opening; steps is the letter sequence given to runSteps;
        // state and stored are the expected state and ADI values in storage order afterwards;
        // error, when not empty, must appear in the returned message.
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<DataSetState>("state");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("error");

        // YAPGEREK starts with three records whose ADI values are b, a, c in storage order; the W
        // step writes x, as the expected lists show.
        const QStringList initial{"b", "a", "c"};
        const QString notEditing = QStringLiteral("Dataset not in edit or insert mode");
        QTest::newRow("edit") << false << "E" << DataSetState::Edit << initial << "";
        QTest::newRow("edit while editing does nothing")
            << false << "EE" << DataSetState::Edit << initial << "";
        QTest::newRow("edit, write, post")
            << false << "EWP" << DataSetState::Browse << QStringList{"x", "a", "c"} << "";
        QTest::newRow("insert stores nothing yet") << false << "I" << DataSetState::Insert << initial << "";
        // Starting another insert settles the current record first: an untouched one is dropped
        // and a written one is stored, so IWI ends in Insert with x stored.
        QTest::newRow("unwritten insert is dropped by insert")
            << false << "II" << DataSetState::Insert << initial << "";
        QTest::newRow("written insert is stored by insert")
            << false << "IWI" << DataSetState::Insert << QStringList{"b", "a", "c", "x"} << "";
        QTest::newRow("edit without writing dropped by insert")
            << false << "EI" << DataSetState::Insert << initial << "";
        QTest::newRow("written edit stored by insert")
            << false << "EWI" << DataSetState::Insert << QStringList{"x", "a", "c"} << "";
        // Post stores an insert even when nothing was written, giving an empty ADI, unlike the
        // implicit settling done by insert or a move.
        QTest::newRow("post of an unwritten insert stores it")
            << false << "IP" << DataSetState::Browse << QStringList{"b", "a", "c", ""} << "";
        QTest::newRow("post in browse fails")
            << false << "P" << DataSetState::Browse << initial << notEditing;
        QTest::newRow("post after post fails")
            << false << "IWPP" << DataSetState::Browse << QStringList{"b", "a", "c", "x"} << notEditing;
        QTest::newRow("write in browse fails")
            << false << "W" << DataSetState::Browse << initial << notEditing;
        QTest::newRow("cancel in browse does nothing")
            << false << "C" << DataSetState::Browse << initial << "";
        QTest::newRow("cancel drops a written insert")
            << false << "IWC" << DataSetState::Browse << initial << "";
        QTest::newRow("cancel drops a written edit")
            << false << "EWC" << DataSetState::Browse << initial << "";
        // Deleting a pending insert only discards it and leaves the stored rows alone, while in
        // browse or edit it removes the current stored record, b.
        QTest::newRow("delete in insert drops it") << false << "IWD" << DataSetState::Browse << initial << "";
        QTest::newRow("delete in browse deletes")
            << false << "D" << DataSetState::Browse << QStringList{"a", "c"} << "";
        QTest::newRow("delete in edit deletes")
            << false << "EWD" << DataSetState::Browse << QStringList{"a", "c"} << "";
        QTest::newRow("moving stores a written edit")
            << false << "EWN" << DataSetState::Browse << QStringList{"x", "a", "c"} << "";
        QTest::newRow("moving drops an unwritten insert")
            << false << "IN" << DataSetState::Browse << initial << "";
        QTest::newRow("append, write, post")
            << false << "AWP" << DataSetState::Browse << QStringList{"b", "a", "c", "x"} << "";
        // On an empty table edit has no record to change and starts an insert instead; a following
        // delete just discards that insert, while a bare delete fails.
        QTest::newRow("edit on an empty table inserts")
            << true << "E" << DataSetState::Insert << QStringList{} << "";
        QTest::newRow("edit, write, post on an empty table")
            << true << "EWP" << DataSetState::Browse << QStringList{"x"} << "";
        QTest::newRow("delete on an empty table fails")
            << true << "D" << DataSetState::Browse << QStringList{} << "empty dataset";
        QTest::newRow("edit then delete on an empty table changes nothing")
            << true << "ED" << DataSetState::Browse << QStringList{} << "";
    }

    void recordStatesAndSettling()
    {
        QFETCH(bool, empty);
        QFETCH(QString, steps);
        QFETCH(DataSetState, state);
        QFETCH(QStringList, stored);
        QFETCH(QString, error);

        ClinicFixture fx;
        // Emptying the table through SQL before the Table opens means it loads no records.
        if (empty)
            fx.run(QStringLiteral("YAPGEREK.DB"), QStringLiteral("DELETE FROM YAPGEREK"));
        Table table;
        openOn(fx, table);
        const QString message = runSteps(table, steps);
        // An expected empty error demands no message at all; otherwise the message need only
        // contain the expected text, so it may carry extra detail.
        QVERIFY2(error.isEmpty() ? message.isEmpty() : message.contains(error), qPrintable(message));
        QCOMPARE(table.state(), state);
        compareStored(fx, table, stored);
    }

    void insertedRecordSitsAtTheCursorUntilStored()
    {
        ClinicFixture fx;
        Table table;
        openOn(fx, table);
        // Moving to row 1, record a, makes the insert land in the middle rather than at an end.
        table.next();
        QSignalSpy records(&table, &Table::recordsChanged);
        table.insert();
        QCOMPARE(table.recordCount(), 4);
        QCOMPARE(table.currentRow(), 1);
        // The blank record takes row 1 and pushes a and c down, and recordCount already counts it.
        QCOMPARE(column(table, QStringLiteral("ADI")), QStringList({"b", "", "a", "c"}));
        QVERIFY(records.count() >= 1);
        // Cancel removes the blank row and the cursor returns to a, the record it was inserted
        // before.
        table.cancel();
        QCOMPARE(table.recordCount(), 3);
        QCOMPARE(table.fieldByName(QStringLiteral("ADI"))->asString(), QStringLiteral("a"));
    }

    void textIsCutToTheFieldSize()
    {
        ClinicFixture fx;
        Table table;
        openOn(fx, table);
        table.insert();
        // The field keeps the first five characters; each of the two non-ASCII letters counts as
        // one.
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("Çağlayan"));
        QCOMPARE(table.fieldByName(QStringLiteral("ADI"))->asString(), QStringLiteral("Çağla"));
        // NO=4 finds the record because it follows the three stored ones.
        table.post();
        QCOMPARE(
            fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT ADI FROM YAPGEREK WHERE NO=4")),
            QStringList{"Çağla"});
    }

    void autoincrementIsAssignedWhenFirstStored()
    {
        ClinicFixture fx;
        Table table;
        openOn(fx, table);
        // Deleting the last record frees the highest number, 3; the posted record still gets 4, so
        // numbering does not restart from the largest stored value.
        table.last();
        table.deleteRecord();
        table.append();
        // Before the record is stored the number is null, and the field refuses a value set by
        // hand.
        QVERIFY(table.fieldByName(QStringLiteral("NO"))->isNull());
        QVERIFY(errorOf([&] {
                    table.fieldByName(QStringLiteral("NO"))->setAsString(QStringLiteral("9"));
                }).contains(QStringLiteral("cannot be modified")));
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("d"));
        table.post();
        // A deleted number is never given out again.
        QCOMPARE(table.fieldByName(QStringLiteral("NO"))->asString(), QStringLiteral("4"));
    }

    // Numbers keep 15 significant digits through writing, reading back and loading.
    void numbersKeepFifteenSignificantDigits()
    {
        ClinicFixture fx;
        // Setting the value through SQL before loading tests the reading path first; a is the
        // second record in storage, hence the single next.
        fx.run(QStringLiteral("YAPGEREK.DB"),
               QStringLiteral("UPDATE YAPGEREK SET PNO=7654321.25 WHERE ADI='a'"));
        auto table = std::make_unique<Table>();
        fx.setUp(*table, QStringLiteral("YAPGEREK.DB"));
        table->open();
        table->next();
        QCOMPARE(table->fieldByName(QStringLiteral("PNO"))->asString(), QStringLiteral("7654321.25"));
        table->append();
        table->fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("d"));
        table->fieldByName(QStringLiteral("PNO"))->setAsString(QStringLiteral("1234567.5"));
        table->post();
        QCOMPARE(table->fieldByName(QStringLiteral("PNO"))->asString(), QStringLiteral("1234567.5"));
        QCOMPARE(
            fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT PNO FROM YAPGEREK WHERE ADI='d'")),
            QStringList{"1234567.5"});
        // A fresh Table tests the loading path; the appended record is last in storage order.
        table = std::make_unique<Table>();
        fx.setUp(*table, QStringLiteral("YAPGEREK.DB"));
        table->open();
        table->last();
        QCOMPARE(table->fieldByName(QStringLiteral("PNO"))->asString(), QStringLiteral("1234567.5"));
    }

    // A stored record takes its place in the index order at once, as a fresh load puts it.
    void postedRecordTakesItsPlaceInIndexOrder_data()
    {
        // pno is the appended record's PNO and order the expected ADI column in pn1 order. The
        // rows show that pn1 sorts PNO as a number, that an empty key sorts first, that a lies
        // below 1.5, and that ties keep the older record first; as text, 10 would sort before 2.
        QTest::addColumn<QString>("pno");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("empty key first") << "" << QStringList({"d", "a", "b", "c"});
        QTest::newRow("between") << "1.5" << QStringList({"a", "d", "b", "c"});
        QTest::newRow("equal key after the older") << "2" << QStringList({"a", "b", "c", "d"});
        QTest::newRow("numbers by value, not as text") << "10" << QStringList({"a", "b", "c", "d"});
    }

    void postedRecordTakesItsPlaceInIndexOrder()
    {
        QFETCH(QString, pno);
        QFETCH(QStringList, order);
        ClinicFixture fx;
        auto table = std::make_unique<Table>();
        fx.setUp(*table, QStringLiteral("YAPGEREK.DB"));
        table->setIndexName(QStringLiteral("pn1"));
        table->open();
        table->append();
        table->fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("d"));
        table->fieldByName(QStringLiteral("PNO"))->setAsString(pno);
        table->post();
        QCOMPARE(column(*table, QStringLiteral("ADI")), order);
        // The cursor follows the posted record to its new place instead of staying at the end
        // where append put it.
        QCOMPARE(table->currentRow(), int(order.indexOf(QStringLiteral("d"))));
        // A fresh Table checks that the in-memory order matches a load from the file.
        table = std::make_unique<Table>();
        fx.setUp(*table, QStringLiteral("YAPGEREK.DB"));
        table->setIndexName(QStringLiteral("pn1"));
        table->open();
        QCOMPARE(column(*table, QStringLiteral("ADI")), order);
    }

    void typedValuesAreCheckedAndNormalised()
    {
        ClinicFixture fx;
        Table table;
        openOn(fx, table);
        table.insert();
        auto* pno = table.fieldByName(QStringLiteral("PNO"));
        auto* date = table.fieldByName(QStringLiteral("TARIH"));
        // Text that is no number is refused with an error that quotes the text.
        QVERIFY(errorOf([&] {
                    pno->setAsString(QStringLiteral("abc"));
                }).contains(QStringLiteral("'abc' is not a valid")));
        // 7.0 reads back as 7, yet SQLite stores it as a real and returns 7.0, as the final query
        // shows.
        pno->setAsString(QStringLiteral("7.0"));
        QCOMPARE(pno->asString(), QStringLiteral("7"));
        date->setAsString(QStringLiteral("2026-12-11"));
        QCOMPARE(date->asString(), QStringLiteral("2026-12-11"));
        QCOMPARE(date->asDateTime().date(), QDate(2026, 12, 11));
        // A value with a time of day reads back with the time appended after a T, while a bare
        // date keeps the date-only form.
        date->setAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(9, 30)));
        QCOMPARE(date->asString(), QStringLiteral("2026-01-02T09:30:00"));
        QVERIFY(errorOf([&] {
                    date->setAsString(QStringLiteral("soon"));
                }).contains(QStringLiteral("not a valid date")));
        // An empty string sets the field to null, stored as an SQL NULL, as the typeof check
        // shows.
        date->setAsString(QString());
        QVERIFY(date->isNull());
        table.post();
        // Each query row joins its columns with a vertical bar.
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"),
                          QStringLiteral("SELECT typeof(PNO), PNO, typeof(TARIH) FROM YAPGEREK WHERE NO=4")),
                 QStringList{"real|7.0|null"});
    }

    void detailFollowsItsMaster()
    {
        ClinicFixture fx;
        // LinkedClinicTables gives patients from HASTA.DB and exams from YAPGEREK.DB linked by
        // PNO. The first patient has examination a, the second b and c, and the third none.
        LinkedClinicTables tables(fx);
        tables.open();
        Table& patients = *tables.patients;
        Table& exams = *tables.exams;
        QCOMPARE(column(exams, QStringLiteral("ADI")), QStringList{"a"});

        // recordsChanged must fire when the detail reloads for a new master record.
        QSignalSpy examRecords(&exams, &Table::recordsChanged);
        patients.next();
        QCOMPARE(column(exams, QStringLiteral("ADI")), QStringList({"b", "c"}));
        QVERIFY(examRecords.count() >= 1);
        patients.next();
        QVERIFY(exams.isEmpty());

        // Without its master the detail holds every record, in index order.
        patients.close();
        QCOMPARE(column(exams, QStringLiteral("ADI")), QStringList({"a", "b", "c"}));
        // Reopening the master restores the filter to the first patient.
        patients.open();
        QCOMPARE(column(exams, QStringLiteral("ADI")), QStringList{"a"});
    }

    void startedDetailRecordCarriesTheMasterKey()
    {
        ClinicFixture fx;
        LinkedClinicTables tables(fx);
        tables.open();
        Table& patients = *tables.patients;
        Table& exams = *tables.exams;
        patients.last();
        exams.edit(); // no examinations: starts an insert
        QCOMPARE(exams.state(), DataSetState::Insert);
        // The new record takes the key 3 from the last patient.
        QCOMPARE(exams.fieldByName(QStringLiteral("PNO"))->asString(), QStringLiteral("3"));

        // Only the key was set: moving the master drops the record.
        patients.prior();
        QCOMPARE(exams.state(), DataSetState::Browse);
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT count(*) FROM YAPGEREK")),
                 QStringList{"3"});

        // Written after it started: moving the master stores it under the old patient.
        exams.insert();
        exams.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("d"));
        // The record was started under the second patient, so it is stored with PNO 2, which
        // SQLite returns as 2.0 for a real value.
        patients.first();
        QCOMPARE(exams.state(), DataSetState::Browse);
        QCOMPARE(
            fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT PNO FROM YAPGEREK WHERE ADI='d'")),
            QStringList{"2.0"});
        patients.next();
        // Back on the second patient, d follows b and c as the newest record with key 2.
        QCOMPARE(column(exams, QStringLiteral("ADI")), QStringList({"b", "c", "d"}));

        // Closing the master settles too, and the stored record takes its place in index order.
        exams.insert();
        exams.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("e"));
        patients.close();
        QCOMPARE(exams.state(), DataSetState::Browse);
        // With the master closed the detail shows every record; e, also key 2, sorts after d.
        QCOMPARE(column(exams, QStringLiteral("ADI")), QStringList({"a", "b", "c", "d", "e"}));
    }

    // The detail's records are those whose link value equals the master's, numbers by value:
    // a patient number kept as the text "2.0" finds the examinations stored under 2.
    void masterKeyMatchesNumbersWrittenDifferently_data()
    {
        // key is the text stored as the single KISI row's PNO; names are the examinations expected
        // for it.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("same text") << "2" << QStringList({"b", "c"});
        QTest::newRow("with a decimal point") << "2.0" << QStringList({"b", "c"});
        QTest::newRow("with a leading zero") << "02" << QStringList({"b", "c"});
        // 2.5 is a number that matches no stored key, while 2x is no number at all and matches
        // nothing.
        QTest::newRow("another number") << "2.5" << QStringList();
        QTest::newRow("no number") << "2x" << QStringList();
    }

    void masterKeyMatchesNumbersWrittenDifferently()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, names);
        ClinicFixture fx;
        // KISI keeps PNO as text, so the master value reaches the link as a string while YAPGEREK
        // holds numbers.
        fx.run(QStringLiteral("KISI.DB"),
               QStringLiteral("CREATE TABLE KISI (PNO VARCHAR(10)); INSERT INTO KISI "
                              "VALUES ('%1');")
                   .arg(key));
        Table people;
        fx.setUp(people, QStringLiteral("KISI.DB"));
        DataSource peopleSource;
        peopleSource.setDataSet(&people);
        Table exams;
        fx.setUp(exams, QStringLiteral("YAPGEREK.DB"));
        exams.setIndexName(QStringLiteral("pn1"));
        exams.setMasterSource(&peopleSource);
        exams.setMasterFields(QStringLiteral("PNO"));
        people.open();
        exams.open();
        QCOMPARE(column(exams, QStringLiteral("ADI")), names);
    }

    // A master value the detail's link field cannot take ('p40' for a Number) would be stored
    // as 0, under no patient: the record is not started.
    void masterKeyTheDetailCannotTakeRefusesTheRecord_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("edit on no records") << "edit";
        QTest::newRow("insert") << "insert";
        QTest::newRow("append") << "append";
    }

    void masterKeyTheDetailCannotTakeRefusesTheRecord()
    {
        QFETCH(QString, start);
        ClinicFixture fx;
        // The last patient's key becomes text that no number conversion accepts.
        fx.run(QStringLiteral("HASTA.DB"), QStringLiteral("UPDATE HASTA SET PNO='p40' WHERE NO=3"));
        LinkedClinicTables tables(fx);
        tables.open();
        tables.patients->last();
        // Spying on stateChanged shows whether the state left Browse even briefly.
        QSignalSpy states(tables.exams.get(), &Table::stateChanged);
        const QString error = errorOf([&] {
            if (start == QLatin1String("edit"))
                tables.exams->edit();
            else if (start == QLatin1String("insert"))
                tables.exams->insert();
            else
                tables.exams->append();
        });
        QCOMPARE(error, QStringLiteral("'p40' is not a valid floating point value"));
        QCOMPARE(tables.exams->state(), DataSetState::Browse);
        // No state change at all means the refusal comes before the record is started, not from a
        // rollback afterwards.
        QCOMPARE(states.count(), 0);
        // With no record started, post has nothing to store.
        QCOMPARE(errorOf([&] { tables.exams->post(); }),
                 QStringLiteral("Dataset not in edit or insert mode"));
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT count(*) FROM YAPGEREK")),
                 QStringList{"3"});
    }

    void tablesAndSourcesMayGoInAnyOrder()
    {
        ClinicFixture fx;
        // Each object sits in its own unique_ptr, so the test can destroy them one at a time in a
        // chosen order.
        auto patients = std::make_unique<Table>();
        fx.setUp(*patients, QStringLiteral("HASTA.DB"));
        auto patientSource = std::make_unique<DataSource>();
        patientSource->setDataSet(patients.get());
        auto exams = std::make_unique<Table>();
        fx.setUp(*exams, QStringLiteral("YAPGEREK.DB"));
        exams->setIndexName(QStringLiteral("pn1"));
        exams->setMasterSource(patientSource.get());
        exams->setMasterFields(QStringLiteral("PNO"));
        auto examSource = std::make_unique<DataSource>();
        examSource->setDataSet(exams.get());
        patients->open();
        exams->open();
        // A written insert under the first patient is pending when its master is destroyed.
        exams->insert();
        exams->fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("q"));
        // The master goes first: the detail settles, then follows to all records.
        patients.reset();
        QCOMPARE(exams->state(), DataSetState::Browse);
        // Four is the three stored records plus q, so the detail dropped its filter once its
        // master was gone.
        QCOMPARE(exams->recordCount(), 4);
        // Destroying the master's source leaves the detail's own source still pointing at the
        // detail.
        patientSource.reset();
        QCOMPARE(examSource->dataSet(), exams.get());
        exams.reset();
        // Destroying a data set clears it from the source that pointed at it, so the source holds
        // no dangling pointer.
        QCOMPARE(examSource->dataSet(), nullptr);
        // q was stored under the first patient's key, read back as the real 1.0.
        QCOMPARE(
            fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT PNO FROM YAPGEREK WHERE ADI='q'")),
            QStringList{"1.0"});
    }

    void missingIndexFailsTheOpening()
    {
        ClinicFixture fx;
        Table exams;
        fx.setUp(exams, QStringLiteral("YAPGEREK.DB"));
        // pn2 is an index name that YAPGEREK.DB lacks; the message must name it, 'dorhasta' and
        // the file.
        exams.setIndexName(QStringLiteral("pn2"));
        const QString message = errorOf([&] { exams.open(); });
        QVERIFY2(message.contains(QStringLiteral("index 'pn2'")) &&
                     message.contains(QStringLiteral("'dorhasta'")) &&
                     message.contains(QStringLiteral("'YAPGEREK.DB'")),
                 qPrintable(message));
        // A failed open leaves the table inactive.
        QVERIFY(!exams.active());
    }

    void keyViolationKeepsTheRecordPending()
    {
        ClinicFixture fx;
        // A unique index on ADI makes a second a collide with the stored a.
        fx.run(QStringLiteral("YAPGEREK.DB"), QStringLiteral("CREATE UNIQUE INDEX adi ON YAPGEREK (ADI)"));
        Table table;
        openOn(fx, table);
        table.insert();
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("a"));
        const QString message = errorOf([&] { table.post(); });
        QVERIFY2(message.contains(QStringLiteral("key violation")) &&
                     message.contains(QStringLiteral("YAPGEREK.DB")),
                 qPrintable(message));
        // After the failure the record stays in Insert with its values, so it can be corrected and
        // posted again.
        QCOMPARE(table.state(), DataSetState::Insert);
        QCOMPARE(table.fieldByName(QStringLiteral("ADI"))->asString(), QStringLiteral("a"));
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("z"));
        table.post();
        QCOMPARE(table.state(), DataSetState::Browse);
        // The count stays four, with z now stored in place of the refused a.
        QCOMPARE(table.recordCount(), 4);
    }

    void lockedDatabaseGivesAClearErrorAndKeepsTheRecord()
    {
        ClinicFixture fx;
        Table table;
        openOn(fx, table);
        table.insert();
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("l"));

        QProcess locker;
        // DB_WRITER_HELPER is a separate program; given lock and the database folder, it holds the
        // database and prints locked.
        locker.start(QStringLiteral(DB_WRITER_HELPER), {QStringLiteral("lock"), fx.path()});
        // Waiting for that line ensures the lock is held before post runs.
        QVERIFY(locker.waitForReadyRead(10000));
        QCOMPARE(locker.readLine().trimmed(), QByteArray("locked"));
        QElapsedTimer timer;
        timer.start();
        const QString message = errorOf([&] { table.post(); });
        QVERIFY2(message.contains(QStringLiteral("locked by another program")), qPrintable(message));
        // The post must fail within five seconds rather than hang on the lock.
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(table.state(), DataSetState::Insert);
        // The pending insert still counts as the fourth record.
        QCOMPARE(table.recordCount(), 4);

        // Closing the helper's input is what lets it release the lock and exit, which the wait
        // right after relies on.
        locker.closeWriteChannel();
        QVERIFY(locker.waitForFinished(10000));
        // The same pending record now posts without its value being set again.
        table.post();
        QCOMPARE(table.state(), DataSetState::Browse);
        QCOMPARE(
            fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT ADI FROM YAPGEREK WHERE NO=4")),
            QStringList{"l"});
    }

    void readOnlyFileGivesAClearErrorAndKeepsTheRecord()
    {
        ClinicFixture fx;
        fx.run(QStringLiteral("YAPGEREK.DB"), QStringLiteral("PRAGMA journal_mode=DELETE"));
        const QString file = fx.filePath(QStringLiteral("YAPGEREK.DB"));
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
        // A file without write permission that is still writable means the test runs as root.
        if (::access(QFile::encodeName(file).constData(), W_OK) == 0) {
            // Permissions do not bind root: the helper drops to user nobody and tries there.
            QVERIFY(QFile::setPermissions(fx.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                         QFileDevice::ExeOther));
            QProcess helper;
            helper.start(QStringLiteral(DB_WRITER_HELPER), {QStringLiteral("readonly"), fx.path()});
            QVERIFY(helper.waitForFinished(10000));
            // The test treats exit code 3 from the helper as a failure to change user and skips.
            if (helper.exitCode() == 3)
                QSKIP("cannot drop to user nobody");
            const QString output = QString::fromUtf8(helper.readAllStandardOutput());
            QCOMPARE(helper.exitCode(), 0);
            // The helper's output must hold the error and a later line beginning with pending.
            QVERIFY2(output.contains(QStringLiteral("cannot be written")) &&
                         output.contains(QStringLiteral("\npending")),
                     qPrintable(output));
            return;
        }
        Table table;
        openOn(fx, table);
        table.insert();
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("r"));
        const QString message = errorOf([&] { table.post(); });
        QVERIFY2(message.contains(QStringLiteral("cannot be written")), qPrintable(message));
        QCOMPARE(table.state(), DataSetState::Insert);
        // Moving tries to store the written insert first, so it fails with the same error.
        QVERIFY(errorOf([&] { table.first(); }).contains(QStringLiteral("cannot be written")));
        // Cancel is the way out: it drops the record, leaving the three stored ones.
        table.cancel();
        QCOMPARE(table.recordCount(), 3);
    }

    void closingStoresAWrittenRecord()
    {
        ClinicFixture fx;
        {
            Table table;
            openOn(fx, table);
            // The appended record is written but not posted when close is called.
            table.append();
            table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("k"));
            table.close();
            QVERIFY(!table.active());
        }
        // The Table is destroyed at the end of the block, so this query reads the file after it is
        // gone.
        QCOMPARE(
            fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT ADI FROM YAPGEREK WHERE NO=4")),
            QStringList{"k"});
    }
};

VELORIN_TEST_MAIN_CORE(TestTableWriting)
#include "test_TableWriting.moc"
