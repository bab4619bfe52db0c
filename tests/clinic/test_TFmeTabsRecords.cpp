// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClinicFolder.h"
#include "ExpectedErrors.h"
#include "TestMain.h"
#include "clinic/TabsFrame.h"
#include "db/Table.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TDBNavigator.h"
#include "widgets/data/TRzDBDateTimeEdit.h"
#include "widgets/data/TcxLookupComboBox.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace velorin;
using velorin::clinic::TFmeTabs;
using velorin::testing::ExpectedErrors;
using Nav = velorin::widgets::TDBNavigator;

namespace {

// Ayşe has two examinations, Mehmet none.
void fill(const ClinicFolder& clinic)
{
    // The second argument, 101 and 102, is the number the later checks compare as PNO and as the
    // finder's edit value.
    clinic.addPatient(1, 101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
    clinic.addPatient(2, 102, QStringLiteral("Mehmet"), QStringLiteral("Öztürk"));
    // Both examinations carry a TARIH, so each test starts with 2 rows in YAPGEREK.DB and none
    // matching TARIH IS NULL.
    clinic.addExamination(101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"),
                          QStringLiteral("2026-03-01"));
    clinic.addExamination(101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"),
                          QStringLiteral("2026-04-01"));
}

// Finds the button by its object name under page and left-clicks its centre, so tests name buttons
// as the form does.
void click(const QObject& page, const char* button)
{
    QTest::mouseClick(child<QPushButton>(page, button), Qt::LeftButton);
}

} // namespace

// Each test builds its own ClinicFolder and fills it, so every count starts from two patients and
// two examinations.
class TestTFmeTabsRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Button1 starts a new examination for the current patient; a second click while one is
    // pending stores the first and starts another, so the file goes from 2 to 3 rows while the
    // state stays Insert.
    void button1TwiceStoresTheFirstStartedRecord()
    {
        ClinicFolder clinic;
        fill(clinic);
        {
            // Kept in an inner block so the page is destroyed before the final count, which then
            // shows what leaving the page wrote.
            TFmeTabs page;
            page.show();
            click(page, "Button1");
            QCOMPARE(page.examinations()->state(), db::DataSetState::Insert);
            QCOMPARE(field(page.examinations(), "PNO"), QStringLiteral("101"));
            QCOMPARE(field(page.examinations(), "ADI"), QStringLiteral("Ayşe"));
            // Starting a record writes nothing: the count is still the two from fill.
            QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 2);
            click(page, "Button1");
            QCOMPARE(page.examinations()->state(), db::DataSetState::Insert);
            // The second click stored the first pending record, raising the count from 2 to 3.
            QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 3);
            // The stored record took the current patient's PNO, ADI and SOYADI and no TARIH, and
            // exactly one such row exists.
            QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB"),
                                  QStringLiteral(
                                      "PNO = 101 AND ADI = 'Ayşe' AND SOYADI = 'Yılmaz' AND TARIH IS NULL")),
                     1);
            // RzBitBtn4 abandons the second pending record and returns the set to Browse.
            click(page, "RzBitBtn4");
            QCOMPARE(page.examinations()->state(), db::DataSetState::Browse);
        }
        // The dropped second record never reached the file; nothing touched the patients.
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 3);
        QCOMPARE(clinic.count(QStringLiteral("HASTA.DB"), QStringLiteral("ADI = 'Ayşe' AND PNO = 101")), 1);
    }

    // Choosing another patient while an examination is pending must store the pending one under
    // the old patient, then start a fresh one filled from the new patient.
    void choosingAnotherPatientStoresThePendingRecordAndStartsOne()
    {
        ClinicFolder clinic;
        fill(clinic);
        TFmeTabs page;
        page.show();
        click(page, "Button1");
        // cxLookupComboBox2 is the patient finder; its edit value is the chosen patient's PNO.
        auto* finder = child<widgets::TcxLookupComboBox>(page, "cxLookupComboBox2");
        // Mehmet sorts last: End chooses him as a user's choice would.
        finder->setFocus();
        QTest::keyClick(finder, Qt::Key_End);
        // 102 is the second patient's number from fill, so the key press changed the choice.
        QCOMPARE(finder->editValue(), QStringLiteral("102"));
        // The pending record was stored under PNO 101 with no TARIH: exactly one such row.
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB"), QStringLiteral("PNO = 101 AND TARIH IS NULL")),
                 1);
        QCOMPARE(page.examinations()->state(), db::DataSetState::Insert);
        // The new pending record takes its PNO and SOYADI from the newly chosen patient.
        QCOMPARE(field(page.examinations(), "PNO"), QStringLiteral("102"));
        QCOMPARE(field(page.examinations(), "SOYADI"), QStringLiteral("Öztürk"));
    }

    // RzBitBtn1 saves: a record started and saved with no TARIH is dropped rather than stored, a
    // dated one is stored and shown in cxGrid1, and saving again with nothing pending gives the
    // dataset engine's error.
    void saveDropsAnUndatedRecordAndStoresADatedOne()
    {
        ClinicFolder clinic;
        fill(clinic);
        TFmeTabs page;
        page.show();
        // Waits for the window to be active, since the date check depends on focus moving when the
        // save button is clicked.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* grid = child<widgets::TDBGrid>(page, "cxGrid1");

        click(page, "Button1");
        click(page, "RzBitBtn1");
        // The undated record was dropped: Browse again, still 2 rows in the file and 2 in the
        // grid.
        QCOMPARE(page.examinations()->state(), db::DataSetState::Browse);
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 2);
        QCOMPARE(grid->model()->rowCount(), 2);

        click(page, "Button1");
        auto* memo = child<widgets::TDBMemo>(page, "DBMemo1");
        memo->setFocus();
        // Typed through key events, as a user would; the text is later found in the file as
        // SIKAYETI.
        QTest::keyClicks(memo, "bas agrisi");
        auto* date = child<widgets::TRzDBDateTimeEdit>(page, "RzDBDateTimeEdit1");
        // While a record is pending the date box is editable; after the save it turns read-only.
        QVERIFY(!date->isReadOnly());
        date->setFocus();
        date->setDate(QDate(2026, 12, 11));
        // setDate alone has not reached the field: TARIH stays empty until the box loses focus.
        QVERIFY(field(page.examinations(), "TARIH").isEmpty());
        // Clicking the save button takes the focus from the date box, which writes the date first.
        click(page, "RzBitBtn1");
        QCOMPARE(page.examinations()->state(), db::DataSetState::Browse);
        QVERIFY(date->isReadOnly());
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB"),
                              QStringLiteral("SIKAYETI = 'bas agrisi' AND PNO = 101")),
                 1);
        // Matched with LIKE and a trailing %, so anything stored after the date still matches.
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB"), QStringLiteral("TARIH LIKE '2026-12-11%'")), 1);
        QCOMPARE(grid->model()->rowCount(), 3);
        QStringList listed;
        // Column 2 of the first three rows is read; only one may contain 11, the day given to
        // setDate, and on failure the message lists all three joined by |.
        for (int row = 0; row < 3; ++row)
            listed << grid->model()->index(row, 2).data().toString();
        QVERIFY2(listed.filter(QStringLiteral("11")).size() == 1, qPrintable(listed.join(QLatin1Char('|'))));

        // Saving with nothing pending and a date in the current record is the engine's refusal.
        ExpectedErrors errors;
        // With nothing pending, the save reaches the dataset, whose refusal ExpectedErrors
        // collects; the file keeps its 3 rows.
        click(page, "RzBitBtn1");
        QCOMPARE(errors.take(), QStringList(QStringLiteral("Dataset not in edit or insert mode")));
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 3);
    }

    // RzBitBtn2 deletes the current examination of the current patient.
    void deleteChangesNothingWithoutExaminationsAndDeletesTheCurrentOneOtherwise()
    {
        ClinicFolder clinic;
        fill(clinic);
        TFmeTabs page;
        page.show();
        // next() moves to the second patient, who has no examinations, so the delete finds nothing
        // and leaves the set in Browse.
        page.patients()->next();
        click(page, "RzBitBtn2");
        QCOMPARE(page.examinations()->recordCount(), 0);
        QCOMPARE(page.examinations()->state(), db::DataSetState::Browse);
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 2);

        // Back on the first patient, one delete removes one of its two examinations: 2 becomes 1
        // in both the file and the shown set.
        page.patients()->first();
        click(page, "RzBitBtn2");
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 1);
        QCOMPARE(page.examinations()->recordCount(), 1);
    }

    // The navigator's delete asks the confirmation callback on every click and deletes only when
    // it returns true.
    void navigatorDeleteAsksFirst()
    {
        ClinicFolder clinic;
        fill(clinic);
        TFmeTabs page;
        page.show();
        auto* nav = child<Nav>(page, "DBNavigator1");
        int asked = 0;
        bool answer = false;
        // The callback counts each time it is asked and replies with answer, so the test sets the
        // reply before each click.
        nav->setDeleteConfirmation([&] {
            ++asked;
            return answer;
        });
        // answer is false: asked once, and the file keeps its 2 examinations.
        QTest::mouseClick(nav->button(Nav::nbDelete), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 2);
        answer = true;
        // With answer true the second click asks again and removes one examination, 2 becomes 1.
        QTest::mouseClick(nav->button(Nav::nbDelete), Qt::LeftButton);
        QCOMPARE(asked, 2);
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 1);
    }

private:
};

VELORIN_TEST_MAIN(TestTFmeTabsRecords)

#include "test_TFmeTabsRecords.moc"
