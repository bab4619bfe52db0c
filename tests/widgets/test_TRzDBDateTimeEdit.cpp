// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "SqlFixture.h"
#include "TestMain.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"
#include "widgets/data/TRzDBDateTimeEdit.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QTest>

using namespace velorin;
using velorin::tests::errorOf;
using velorin::widgets::TRzDBDateTimeEdit;

namespace {

// A table MUAYENE (NO, TARIH) with the records `inserts` adds, and a date edit
// RzDBDateTimeEdit1 bound to its field `field` through a data source; the table is closed.
struct DateEditFixture
{
    // Destroyed in reverse order: the edit first, then the source, then the table, and the
    // database last.
    SqlFixture sql;
    db::Table table;
    db::DataSource source;
    TRzDBDateTimeEdit edit;

    // This only binds the field name; an unknown name surfaces when the table is opened.
    explicit DateEditFixture(const QString& inserts, const QString& field = QStringLiteral("TARIH"))
    {
        sql.run(QStringLiteral("MUAYENE.DB"),
                QStringLiteral("CREATE TABLE MUAYENE (NO INTEGER, TARIH TIMESTAMP);") + inserts);
        sql.setUp(table, QStringLiteral("MUAYENE.DB"));
        source.setDataSet(&table);
        edit.setObjectName(QStringLiteral("RzDBDateTimeEdit1"));
        edit.setDataSource(&source);
        edit.setDataField(field);
    }
};

} // namespace

class TestTRzDBDateTimeEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The edit is blank and read-only while the table is closed. Once open it shows the record's
    // date but stays read-only while browsing. A NULL date and a closed table both show blank.
    void showsTheFieldsDateOrBlankAndTakesNoInputWhileBrowsing()
    {
        // The field named in another letter case.
        DateEditFixture f(QStringLiteral("INSERT INTO MUAYENE VALUES (1, '2026-03-14T10:30:00');"
                                         "INSERT INTO MUAYENE VALUES (2, NULL);"),
                          QStringLiteral("tarih"));
        db::Table& table = f.table;
        TRzDBDateTimeEdit& edit = f.edit;
        edit.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(edit.calendarPopup());
        QVERIFY(edit.isBlank());
        QVERIFY(edit.isReadOnly());

        table.open();
        QCOMPARE(edit.date(), QDate(2026, 3, 14));
        QVERIFY(!edit.isBlank());
        QVERIFY(edit.text().contains(QLatin1String("2026")));
        QVERIFY(edit.isReadOnly());

        // Typing and the calendar change nothing while the table browses.
        edit.show();
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_Up);
        QCOMPARE(edit.date(), QDate(2026, 3, 14));
        // The spot that opens the calendar in aDayPickedInTheCalendarIsWrittenWhileEditing; while
        // browsing the calendar stays hidden.
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, edit.height() / 2));
        QVERIFY(!edit.calendarWidget()->isVisible());
        QCOMPARE(table.fieldByName(QStringLiteral("TARIH"))->asString().left(10),
                 QStringLiteral("2026-03-14"));

        table.next();
        QVERIFY(edit.isBlank());
        QCOMPARE(edit.text().trimmed(), QString());
        table.close();
        QVERIFY(edit.isBlank());
    }

    // Only after table.edit() does the edit accept input. The calendar opens on the current month,
    // and the day picked there stays in the edit until post() writes it.
    void aDayPickedInTheCalendarIsWrittenWhileEditing()
    {
        DateEditFixture f(QStringLiteral("INSERT INTO MUAYENE VALUES (1, NULL);"));
        db::Table& table = f.table;
        TRzDBDateTimeEdit& edit = f.edit;
        table.open();
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        table.edit();
        QVERIFY(!edit.isReadOnly());
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, edit.height() / 2));
        QCalendarWidget* calendar = edit.calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), QDate::currentDate().year());
        QCOMPARE(calendar->monthShown(), QDate::currentDate().month());

        // Click the cell of the 15th of the month shown.
        auto* view = calendar->findChild<QAbstractItemView*>();
        QVERIFY(view);
        QModelIndex day15;
        // Row 0 is skipped as the weekday header. In a six-by-seven grid, fill days after the
        // month end by the 14th and fill days before it start after the 21st, so the 15 found is
        // the shown month's.
        for (int row = 1; row < view->model()->rowCount() && !day15.isValid(); ++row) {
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const QModelIndex index = view->model()->index(row, column);
                if (index.data().toInt() == 15) {
                    day15 = index;
                    break;
                }
            }
        }
        QVERIFY(day15.isValid());
        const QPoint centre = view->visualRect(day15).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
        const QDate expected(QDate::currentDate().year(), QDate::currentDate().month(), 15);
        QCOMPARE(edit.date(), expected);
        // The picked day waits in the box until the record is stored.
        QVERIFY(edit.modified());
        QVERIFY(table.fieldByName(QStringLiteral("TARIH"))->isNull());
        // post() stores the date and the edit becomes read-only again with the date still shown.
        table.post();
        QCOMPARE(table.fieldByName(QStringLiteral("TARIH"))->asString().left(10),
                 expected.toString(Qt::ISODate));
        QVERIFY(edit.isReadOnly());
        QCOMPARE(edit.date(), expected);
    }

    // With no records and the name "TARIHI", opening throws an error prefixed with the edit's
    // object name and leaves the table inactive.
    void missingFieldFailsTheOpening()
    {
        DateEditFixture f(QString(), QStringLiteral("TARIHI"));
        QCOMPARE(errorOf<EDatabaseError>([&] { f.table.open(); }),
                 QStringLiteral("RzDBDateTimeEdit1: Field 'TARIHI' not found"));
        QVERIFY(!f.table.active());
    }
};

VELORIN_TEST_MAIN(TestTRzDBDateTimeEdit)

#include "test_TRzDBDateTimeEdit.moc"
