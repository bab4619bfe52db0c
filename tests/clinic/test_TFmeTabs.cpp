// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClinicFolder.h"
#include "ErrorOf.h"
#include "TestMain.h"
#include "clinic/TabsFrame.h"
#include "db/Table.h"
#include "runtime/EDatabaseError.h"
#include "widgets/controls/TRzLEDDisplay.h"
#include "widgets/controls/TRzPageControl.h"
#include "widgets/controls/TRzURLLabel.h"
#include "widgets/core/TApplication.h"
#include "widgets/core/THeaderPanel.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"
#include "widgets/data/TDBNavigator.h"
#include "widgets/data/TcxLookupComboBox.h"
#include "widgets/platform/LinkOpener.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace velorin;
using velorin::clinic::TFmeTabs;
using velorin::widgets::TApplication;
using Nav = velorin::widgets::TDBNavigator;
using velorin::tests::errorOf;

namespace {

// Records each target instead of opening it and always reports success. Installed as the
// application's LinkOpener, it lets the link test see what would have opened.
class FakeOpener : public widgets::LinkOpener
{
public:
    QStringList opened;
    bool open(const QString& target) override
    {
        opened << target;
        return true;
    }
};

// Three patients: Ayşe with two examinations, Mehmet with none, Çağla with one.
void fill(const ClinicFolder& clinic)
{
    // Examinations are keyed by PNO, so Ayşe (101) gets two, Çağla (103) one and Mehmet (102)
    // none.
    clinic.addPatient(1, 101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
    clinic.addPatient(2, 102, QStringLiteral("Mehmet"), QStringLiteral("Öztürk"));
    clinic.addPatient(3, 103, QStringLiteral("Çağla"), QStringLiteral("Şahin"));
    clinic.addExamination(101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"),
                          QStringLiteral("2026-03-01"));
    clinic.addExamination(101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"),
                          QStringLiteral("2026-04-01"));
    clinic.addExamination(103, QStringLiteral("Çağla"), QStringLiteral("Şahin"),
                          QStringLiteral("2026-05-01"));
}

} // namespace

// Builds TFmeTabs directly over a ClinicFolder, without the main window. Each test makes its own
// folder and page.
class TestTFmeTabs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheFirstPatientWithTheDesignedLayout()
    {
        ClinicFolder clinic;
        fill(clinic);
        TFmeTabs page;
        QCOMPARE(page.objectName(), QStringLiteral("FmeTabs"));
        // The design size is 813x761 whatever size the page later gets.
        QCOMPARE(page.designSize(), QSize(813, 761));
        QCOMPARE(child<widgets::THeaderPanel>(page, "pnlHeader")->text(),
                 QStringLiteral("Muayene İşlemleri"));

        auto* tabs = child<widgets::TRzPageControl>(page, "RzPageControl2");
        // The page starts on its first tab, "Muayene Kayıt".
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->currentIndex(), 0);
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QCOMPARE(captions, QStringList({QStringLiteral("Muayene Kayıt"), QStringLiteral("Labarutuvar"),
                                        QStringLiteral("İlaç Adları"), QStringLiteral("Reçete Kayıt")}));

        // The page opens on the first patient, so Ayşe's two examinations fill both the dataset
        // and the grid.
        QCOMPARE(field(page.patients(), "ADI"), QStringLiteral("Ayşe"));
        QCOMPARE(page.examinations()->recordCount(), 2);
        QCOMPARE(child<widgets::TDBGrid>(page, "cxGrid1")->model()->rowCount(), 2);
        QCOMPARE(child<widgets::TRzLEDDisplay>(page, "RzLEDDisplay1")->caption(), QString());
        QVERIFY(child<widgets::TRzLEDDisplay>(page, "RzLEDDisplay1")->scrolling());
        QCOMPARE(child<QLabel>(page, "Label15")->text(), QStringLiteral("Label15"));
        QCOMPARE(child<widgets::TcxLookupComboBox>(page, "cxLookupComboBox2")->currentText(), QString());
        QCOMPARE(child<QLabel>(page, "Label8")->text(), QStringLiteral("MUAYENE TARİHİ :"));
        // Positions are design coordinates, before any scrolling.
        QCOMPARE(child<QLabel>(page, "Label8")->pos(), QPoint(263, 136));
        QCOMPARE(child<QPushButton>(page, "RzBitBtn1")->geometry(), QRect(663, 136, 111, 33));
        QCOMPARE(child<QPushButton>(page, "RzBitBtn1")->text(), QStringLiteral("Muayene Kayıt"));
        // The grid starts below the complaint memo, which would hide its title row.
        QCOMPARE(child<QWidget>(page, "cxGrid1")->geometry(), QRect(3, 136, 250, 284));
        QVERIFY(!child<QWidget>(page, "cxGrid1")
                     ->geometry()
                     .intersects(child<QWidget>(page, "DBMemo1")->geometry()));
        // Edit3 exists in the page but stays hidden.
        QVERIFY(!child<QWidget>(page, "Edit3")->isVisibleTo(&page));
        // The scroll ranges reach the LED display on the right and "Rn1" at the bottom, margin 6.
        QCOMPARE(child<QScrollArea>(page, "ScrollBox")->widget()->minimumSize(),
                 QSize(392 + 387 + 6, 608 + 25 + 6));
    }

    // The finder navigator keeps only its four moving buttons, each with an uppercase hint. The
    // record navigator below shows ten buttons.
    void finderNavigatorHasItsMovingButtonsWithTheirOwnHints()
    {
        ClinicFolder clinic;
        fill(clinic);
        TFmeTabs page;
        auto* nav = child<Nav>(page, "DBNavigator");
        QCOMPARE(nav->visibleButtons(),
                 std::vector<Nav::NavigateButton>({Nav::nbFirst, Nav::nbPrior, Nav::nbNext, Nav::nbLast}));
        QCOMPARE(nav->hint(Nav::nbFirst), QStringLiteral("ILK KAYIT"));
        QCOMPARE(nav->hint(Nav::nbPrior), QStringLiteral("ONCEKI KAYIT"));
        QCOMPARE(nav->hint(Nav::nbNext), QStringLiteral("SONRAKI KAYIT"));
        QCOMPARE(nav->hint(Nav::nbLast), QStringLiteral("SON KAYIT"));
        QCOMPARE(child<Nav>(page, "DBNavigator1")->visibleButtons().size(), std::size_t(10));
    }

    void ledShowsSurnameTwoBlanksAndNameWhereTheNavigatorStopped()
    {
        ClinicFolder clinic;
        fill(clinic);
        TFmeTabs page;
        // Shown at design size and exposed before clicking, so the mouse clicks reach a mapped
        // window.
        page.resize(813, 761);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* nav = child<Nav>(page, "DBNavigator");
        auto* led = child<widgets::TRzLEDDisplay>(page, "RzLEDDisplay1");
        QTest::mouseClick(nav->button(Nav::nbNext), Qt::LeftButton);
        // The caption is surname, two spaces, then name, and the accessible name carries the same
        // text.
        QCOMPARE(led->caption(), QStringLiteral("Öztürk  Mehmet"));
        QCOMPARE(led->accessibleName(), QStringLiteral("Öztürk  Mehmet"));
        // The examinations followed the patient.
        QCOMPARE(page.examinations()->recordCount(), 0);
        QTest::mouseClick(nav->button(Nav::nbLast), Qt::LeftButton);
        QCOMPARE(led->caption(), QStringLiteral("Şahin  Çağla"));
        // After the dataset moves in code, a click on the record area's viewport at 300,300 must
        // be followed by the LED showing the first patient.
        page.patients()->first();
        QTest::mouseClick(child<QScrollArea>(page, "ScrollBox")->viewport(), Qt::LeftButton, {},
                          QPoint(300, 300));
        QCOMPARE(led->caption(), QStringLiteral("Yılmaz  Ayşe"));
    }

    void linkWithoutExaminationOpensBareWww()
    {
        ClinicFolder clinic;
        fill(clinic);
        auto opener = std::make_shared<FakeOpener>();
        // The fake replaces the application's link service for this test only and is removed again
        // at the end.
        TApplication::instance()->setService<widgets::LinkOpener>(opener);
        TFmeTabs page;
        page.resize(813, 761);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Moves to Mehmet, who has no examinations.
        page.patients()->next();
        QCOMPARE(page.examinations()->recordCount(), 0);
        auto* link = child<widgets::TRzURLLabel>(page, "RzURLLabel1");
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(child<QLabel>(page, "Label15")->text(), QString());
        QCOMPARE(link->URL(), QStringLiteral("www."));
        QCOMPARE(opener->opened, QStringList(QStringLiteral("www.")));

        // With an examination the surname follows; "Rn1" sets the target and opens nothing.
        page.patients()->last();
        QTest::mouseClick(child<QPushButton>(page, "RzButton1"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(page, "Label15")->text(), QStringLiteral("Şahin"));
        QCOMPARE(link->URL(), QStringLiteral("www.Şahin"));
        QCOMPARE(opener->opened.size(), 1);
        // Removed so later tests do not open links through the fake.
        TApplication::instance()->setService<widgets::LinkOpener>(nullptr);
    }

    void creationFailsWithoutAliasTableOrIndexAndTheNextTryWorks_data()
    {
        // Fault 0 names the alias "baska", 1 moves HASTA.DB aside, 2 drops index pn1 from
        // YAPGEREK.DB.
        QTest::addColumn<int>("fault");
        QTest::newRow("alias") << 0;
        QTest::newRow("patient table") << 1;
        QTest::newRow("index pn1") << 2;
    }
    void creationFailsWithoutAliasTableOrIndexAndTheNextTryWorks()
    {
        QFETCH(int, fault);
        ClinicFolder clinic;
        fill(clinic);
        const QString hasta = clinic.dataPath(QStringLiteral("HASTA.DB"));
        if (fault == 0)
            clinic.writeAliases(QStringLiteral("baska"));
        else if (fault == 1)
            QVERIFY(QFile::rename(hasta, hasta + QStringLiteral(".away")));
        else
            clinic.run(QStringLiteral("YAPGEREK.DB"), QStringLiteral("DROP INDEX pn1;"));

        // An empty result means no EDatabaseError was thrown, which is why the failure text says
        // the page was created.
        const QString error = errorOf<EDatabaseError>([] { TFmeTabs page; });
        QVERIFY2(!error.isEmpty(), "the page was created");
        if (fault == 0)
            QVERIFY2(error.contains(QLatin1String("dorhasta")), qPrintable(error));
        if (fault == 1)
            QVERIFY2(error.contains(QLatin1String("HASTA.DB")), qPrintable(error));
        // Only missing tables are answered with the command that makes them.
        const QString command =
            QStringLiteral("create-clinic %1 --patients 40").arg(QFileInfo(hasta).absolutePath());
        // The create-clinic command, with the data folder and 40 patients, appears exactly when
        // the patient table is missing.
        QVERIFY2(error.contains(command) == (fault == 1), qPrintable(error));

        // Undoes each fault. The page created next must open on three patients and the first
        // patient's two examinations.
        if (fault == 0)
            clinic.writeAliases(QStringLiteral("dorhasta"));
        else if (fault == 1)
            QVERIFY(QFile::rename(hasta + QStringLiteral(".away"), hasta));
        else
            clinic.run(QStringLiteral("YAPGEREK.DB"), QStringLiteral("CREATE INDEX pn1 ON YAPGEREK (PNO);"));
        TFmeTabs page;
        QCOMPARE(page.patients()->recordCount(), 3);
        QCOMPARE(page.examinations()->recordCount(), 2);
    }

    // In Browse state a keystroke in the memo changes neither the SIKAYETI field nor the dataset
    // state.
    void examinationControlsTakeNoInputInBrowseState()
    {
        ClinicFolder clinic;
        fill(clinic);
        TFmeTabs page;
        page.show();
        auto* memo = child<widgets::TDBMemo>(page, "DBMemo1");
        memo->setFocus();
        QTest::keyClicks(memo, "x");
        QCOMPARE(field(page.examinations(), "SIKAYETI"), QString());
        QCOMPARE(page.examinations()->state(), db::DataSetState::Browse);
    }

private:
};

VELORIN_TEST_MAIN(TestTFmeTabs)

#include "test_TFmeTabs.moc"
