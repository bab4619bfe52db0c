// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClinicFixture.h"
#include "LinkedClinicTables.h"
#include "TableSteps.h"
#include "TestMain.h"
#include "db/Table.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using velorin::db::DataSetState;
using velorin::db::Table;
using velorin::tests::column;
using velorin::tests::current;

// A table rereads its storage when asked to refresh (as a storage asks when others changed
// the table): at the next idle moment, never over a pending record.
class TestTableRefresh : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void othersChangesAppearAndTheCursorStays_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("currentName");
        QTest::addColumn<QString>("currentComplaint");

        QTest::newRow("record added before the current one")
            << "INSERT INTO YAPGEREK (ADI, PNO) VALUES ('a2', 1)" << QStringList{"a", "a2", "b", "c"} << "b"
            << "öksürük";
        QTest::newRow("current record changed")
            << "UPDATE YAPGEREK SET SIKAYETI='nezle' WHERE ADI='b'" << QStringList{"a", "b", "c"} << "b"
            << "nezle";
        QTest::newRow("current record deleted: the same row")
            << "DELETE FROM YAPGEREK WHERE ADI='b'" << QStringList{"a", "c"} << "c"
            << "ateş";
    }

    // The fixture changes the file behind the table's back, so the table still holds what it read
    // at open until it is refreshed. next() from the first record puts the cursor on "b", the
    // record the expected values are measured from.
    void othersChangesAppearAndTheCursorStays()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, names);
        QFETCH(QString, currentName);
        QFETCH(QString, currentComplaint);

        ClinicFixture fx;
        Table exams;
        fx.setUp(exams, QStringLiteral("YAPGEREK.DB"));
        exams.setIndexName(QStringLiteral("pn1"));
        exams.open();
        exams.next();
        QCOMPARE(current(exams, QStringLiteral("ADI")), QStringLiteral("b"));
        fx.run(QStringLiteral("YAPGEREK.DB"), change);

        // The spy is set up only after the outside change, so it counts only what the refresh
        // calls cause.
        QSignalSpy records(&exams, &Table::recordsChanged);
        // Two refresh requests in a row must give a single reread: the count of one recordsChanged
        // signal at the end proves they are merged.
        exams.refresh();
        exams.refresh();
        // refresh() only asks for a reread, so right after the calls the column is still the one
        // read at open.
        QCOMPARE(column(exams, QStringLiteral("ADI")), QStringList({"a", "b", "c"}));
        // The reread runs here, when the event loop gets an idle moment.
        QCoreApplication::processEvents();
        QCOMPARE(column(exams, QStringLiteral("ADI")), names);
        // In the delete row the cursor keeps its place among the rows and not its record: "b" was
        // second, so after the delete the second row is "c".
        QCOMPARE(current(exams, QStringLiteral("ADI")), currentName);
        QCOMPARE(current(exams, QStringLiteral("SIKAYETI")), currentComplaint);
        QCOMPARE(records.count(), 1);
    }

    // Both ways of settling the pending record must let the held-back refreshes run.
    void aPendingRecordHoldsTheRefreshBack_data()
    {
        QTest::addColumn<bool>("post");
        QTest::newRow("posted") << true;
        QTest::newRow("cancelled") << false;
    }

    void aPendingRecordHoldsTheRefreshBack()
    {
        QFETCH(bool, post);
        ClinicFixture fx;
        LinkedClinicTables tables(fx);
        tables.open();
        // The second patient's examinations are "b" and "c". The examination record is then put in
        // edit with a written complaint, and both storages get a new record from outside: "d"
        // belongs to patient 2 and the patient row makes four.
        tables.patients->next();
        tables.exams->edit();
        tables.exams->fieldByName(QStringLiteral("SIKAYETI"))->setAsString(QStringLiteral("typed"));
        fx.run(QStringLiteral("YAPGEREK.DB"),
               QStringLiteral("INSERT INTO YAPGEREK (ADI, PNO) VALUES ('d', 2)"));
        fx.run(QStringLiteral("HASTA.DB"), QStringLiteral("INSERT INTO HASTA VALUES (4, 4, 'Can', 'Ak')"));

        tables.exams->refresh();
        tables.patients->refresh();
        // Both rereads are due now, but neither may run while the examination record is pending.
        QCoreApplication::processEvents();
        QCOMPARE(tables.exams->state(), DataSetState::Edit);
        QCOMPARE(current(*tables.exams, QStringLiteral("SIKAYETI")), QStringLiteral("typed"));
        QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList({"b", "c"}));
        // The master waits for its detail's record too: moving would settle it.
        QCOMPARE(tables.patients->recordCount(), 3);

        if (post)
            tables.exams->post();
        else
            tables.exams->cancel();
        // Once the record is settled, the waiting rereads run at this idle moment. "d" appears
        // under the same master, the cursor stays on "b", and the patients cursor is still on PNO
        // 2.
        QCoreApplication::processEvents();
        QCOMPARE(column(*tables.exams, QStringLiteral("ADI")), QStringList({"b", "c", "d"}));
        QCOMPARE(current(*tables.exams, QStringLiteral("ADI")), QStringLiteral("b"));
        // A posted record keeps the typed complaint; a cancelled one goes back to the stored
        // "öksürük".
        QCOMPARE(current(*tables.exams, QStringLiteral("SIKAYETI")),
                 post ? QStringLiteral("typed") : QStringLiteral("öksürük"));
        QCOMPARE(tables.patients->recordCount(), 4);
        QCOMPARE(current(*tables.patients, QStringLiteral("PNO")), QStringLiteral("2"));
    }
};

VELORIN_TEST_MAIN_CORE(TestTableRefresh)
#include "test_TableRefresh.moc"
