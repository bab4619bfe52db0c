// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "SqlFixture.h"
#include "TestMain.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"
#include "widgets/data/TcxLookupComboBox.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace velorin;
using velorin::tests::errorOf;
using velorin::widgets::TcxLookupComboBox;

namespace {

// Patients in record order; the names cover the Turkish letters whose order differs from
// their code order (ç after c, ğ after g, ı before i, ö after o, ş after s, ü after u).
void makePatients(const SqlFixture& fixture)
{
    // Two rows share the first name "Sema", so their order depends on the second list column; PNO
    // is the key field.
    fixture.run(QStringLiteral("HASTA.DB"),
                QStringLiteral("CREATE TABLE HASTA (NO INTEGER, PNO DOUBLE, "
                               "ADI VARCHAR(25), SOYADI VARCHAR(25));"
                               "INSERT INTO HASTA VALUES (1, 10, 'Şule', 'Kaya');"
                               "INSERT INTO HASTA VALUES (2, 20, 'Zeynep', 'Ak');"
                               "INSERT INTO HASTA VALUES (3, 30, 'Çiğdem', 'Öz');"
                               "INSERT INTO HASTA VALUES (4, 40, 'Sema', 'Uç');"
                               "INSERT INTO HASTA VALUES (5, 50, 'Cem', 'Ünal');"
                               "INSERT INTO HASTA VALUES (6, 60, 'İlker', 'Işık');"
                               "INSERT INTO HASTA VALUES (7, 70, 'Ilgın', 'Güneş');"
                               "INSERT INTO HASTA VALUES (8, 80, 'Sema', 'Akın');"));
}

// Wires a table, a data source and a lookup combo over HASTA.DB without opening the table; members
// are destroyed in reverse order, so the combo goes before the source it uses and the source
// before its table.
struct Finder
{
    explicit Finder(const SqlFixture& fixture)
    {
        table.setAliases(fixture.aliases());
        table.setDatabaseName(QStringLiteral("test"));
        table.setTableName(QStringLiteral("HASTA.DB"));
        source.setDataSet(&table);
        // The object name is the prefix of the error message checked in
        // missingListFieldFailsTheOpening.
        combo.setObjectName(QStringLiteral("cxLookupComboBox2"));
        // The Turkish locale decides the text order of the list.
        combo.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        combo.setKeyFieldName(QStringLiteral("PNO"));
        combo.setListFieldNames({QStringLiteral("ADI"), QStringLiteral("SOYADI")});
        combo.setListSource(&source);
    }

    // Joins the two list columns of each model row with a blank, in list order.
    QStringList names() const
    {
        QStringList result;
        const QAbstractItemModel* model = combo.model();
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->index(row, 0).data().toString() + QLatin1Char(' ') +
                          model->index(row, 1).data().toString();
        return result;
    }

    db::Table table;
    db::DataSource source;
    TcxLookupComboBox combo;
};

} // namespace

class TestTcxLookupComboBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsBothColumnsInTurkishTextOrder()
    {
        SqlFixture fixture;
        makePatients(fixture);
        Finder finder(fixture);
        // Until the table is open the list is empty.
        QCOMPARE(finder.combo.count(), 0);
        finder.table.open();
        QCOMPARE(finder.names(), QStringList({QStringLiteral("Cem Ünal"), QStringLiteral("Çiğdem Öz"),
                                              QStringLiteral("Ilgın Güneş"), QStringLiteral("İlker Işık"),
                                              QStringLiteral("Sema Akın"), QStringLiteral("Sema Uç"),
                                              QStringLiteral("Şule Kaya"), QStringLiteral("Zeynep Ak")}));
        QCOMPARE(finder.combo.model()->columnCount(), 2);
        QCOMPARE(finder.combo.currentIndex(), -1);
        QCOMPARE(finder.combo.currentText(), QString());
        // Building the list does not move the table, which stays on its first record.
        QCOMPARE(finder.table.currentRow(), 0);
        finder.table.close();
        // Closing the table empties the list again.
        QCOMPARE(finder.combo.count(), 0);
    }

    void choosingMovesTheTableFirstThenReportsAChangedValue()
    {
        SqlFixture fixture;
        makePatients(fixture);
        Finder finder(fixture);
        finder.table.open();
        QStringList seenOnChange;
        // Records the table's SOYADI at each propertiesChange, which shows where the table stood
        // when the change was reported.
        connect(&finder.combo, &TcxLookupComboBox::propertiesChange, this,
                [&] { seenOnChange << finder.table.fieldByName(QStringLiteral("SOYADI"))->asString(); });
        finder.combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finder.combo));

        // "Çiğdem Öz" is the second item; the arrow key chooses each item it passes.
        finder.combo.setFocus();
        QTest::keyClick(&finder.combo, Qt::Key_Down);
        // The first Down chooses the first item (PNO 50) and the second chooses PNO 30, each one
        // moving the table.
        QTest::keyClick(&finder.combo, Qt::Key_Down);
        // The edit shows only the first list column.
        QCOMPARE(finder.combo.currentText(), QStringLiteral("Çiğdem"));
        // editValue is the key field as text; the double 30 reads as "30".
        QCOMPARE(finder.combo.editValue(), QStringLiteral("30"));
        QCOMPARE(finder.table.fieldByName(QStringLiteral("PNO"))->asString(), QStringLiteral("30"));
        // Each recorded surname belongs to the record just chosen, so the table moved before the
        // signal was sent.
        QCOMPARE(seenOnChange, QStringList({QStringLiteral("Ünal"), QStringLiteral("Öz")}));

        // Choosing the same patient again after the table moved elsewhere moves it back
        // but reports no change of value.
        finder.table.first();
        // chooseKey returns true for a key in the list and moves the table back to that record.
        QVERIFY(finder.combo.chooseKey(QStringLiteral("30")));
        QCOMPARE(finder.table.fieldByName(QStringLiteral("ADI"))->asString(), QStringLiteral("Çiğdem"));
        // The value was already 30, so no further change is reported.
        QCOMPARE(seenOnChange.size(), 2);
        // A key that no row holds returns false.
        QVERIFY(!finder.combo.chooseKey(QStringLiteral("999")));
    }

    void clickIsReported()
    {
        SqlFixture fixture;
        makePatients(fixture);
        Finder finder(fixture);
        finder.table.open();
        finder.combo.show();
        QSignalSpy clicks(&finder.combo, &TcxLookupComboBox::clicked);
        QTest::mouseClick(&finder.combo, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // Closes a popup the click may have opened before the combo is destroyed.
        finder.combo.hidePopup();
    }

    void dropDownShowsAboutTwelveRowsAndScrolls()
    {
        SqlFixture fixture;
        QString sql = QStringLiteral(
            "CREATE TABLE HASTA (NO INTEGER, PNO DOUBLE, ADI VARCHAR(25), SOYADI VARCHAR(25));");
        // 200 rows with PNO equal to NO; zero-padded names (Ad001 to Ad200) keep text order equal
        // to number order.
        for (int i = 1; i <= 200; ++i)
            sql += QStringLiteral("INSERT INTO HASTA VALUES (%1, %1, 'Ad%2', 'Soyad');")
                       .arg(i)
                       .arg(i, 3, 10, QLatin1Char('0'));
        fixture.run(QStringLiteral("HASTA.DB"), sql);
        Finder finder(fixture);
        finder.table.open();
        finder.combo.resize(185, 22);
        finder.combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finder.combo));
        finder.combo.showPopup();
        QTableView* list = finder.combo.listView();
        // QTRY_VERIFY allows the popup to become visible after showPopup returns.
        QTRY_VERIFY(list->isVisible());
        const int row = list->rowHeight(0);
        QVERIFY(list->viewport()->height() <= 13 * row);
        // The drop-down shows about twelve rows: at least 8 and at most 13 row heights.
        QVERIFY(list->viewport()->height() >= 8 * row);
        QVERIFY(list->verticalScrollBar()->isVisible());
        // A maximum above zero means there are more rows than fit, so the list scrolls.
        QCOMPARE(list->verticalScrollBar()->maximum() > 0, true);
        finder.combo.hidePopup();
    }

    void destroyedListSourceEmptiesTheList()
    {
        SqlFixture fixture;
        makePatients(fixture);
        db::Table table;
        table.setAliases(fixture.aliases());
        table.setDatabaseName(QStringLiteral("test"));
        table.setTableName(QStringLiteral("HASTA.DB"));
        TcxLookupComboBox combo;
        combo.setKeyFieldName(QStringLiteral("PNO"));
        combo.setListFieldNames({QStringLiteral("ADI")});
        // Held by unique_ptr so the test can destroy the source while the combo and table live on.
        auto source = std::make_unique<db::DataSource>();
        source->setDataSet(&table);
        combo.setListSource(source.get());
        table.open();
        QCOMPARE(combo.count(), 8);
        // Destroying the source clears the combo's pointer to it and empties its list.
        source.reset();
        QCOMPARE(combo.listSource(), nullptr);
        QCOMPARE(combo.count(), 0);
        table.close();
    }

    void missingListFieldFailsTheOpening()
    {
        SqlFixture fixture;
        makePatients(fixture);
        Finder finder(fixture);
        // No field is named SOYAD, so setting up the list fails when the table opens.
        finder.combo.setListFieldNames({QStringLiteral("ADI"), QStringLiteral("SOYAD")});
        QCOMPARE(errorOf<EDatabaseError>([&] { finder.table.open(); }),
                 QStringLiteral("cxLookupComboBox2: Field 'SOYAD' not found"));
        // The failed list setup aborts the open, so the table stays inactive and the list empty.
        QVERIFY(!finder.table.active());
        QCOMPARE(finder.combo.count(), 0);
    }
};

VELORIN_TEST_MAIN(TestTcxLookupComboBox)

#include "test_TcxLookupComboBox.moc"
