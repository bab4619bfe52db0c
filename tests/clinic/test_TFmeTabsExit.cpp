// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClinicFolder.h"
#include "ExpectedErrors.h"
#include "TestMain.h"
#include "clinic/TabsFrame.h"
#include "db/Table.h"

#include <QPushButton>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace velorin;
using velorin::clinic::TFmeTabs;
using velorin::testing::ExpectedErrors;

// The page going away (at the program's end) with an examination that cannot be stored.
class TestTFmeTabsExit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One message, saying plainly which record was not stored, and why.
    void examinationThatCannotBeStoredIsReportedOnce()
    {
        ClinicFolder clinic;
        clinic.addPatient(1, 101, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"));
        auto page = std::make_unique<TFmeTabs>();
        page->show();
        QTest::mouseClick(child<QPushButton>(*page, "Button1"), Qt::LeftButton);
        page->examinations()
            ->fieldByName(QStringLiteral("SIKAYETI"))
            ->setAsString(QStringLiteral("baş ağrısı"));

        // Another program holds the examination table's write lock.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(clinic.dataPath(QStringLiteral("YAPGEREK.DB")).toUtf8().constData(), &other),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        ExpectedErrors errors;
        page.reset();
        QCOMPARE(errors.take(), QStringList(QStringLiteral(
                                    "A record was not stored and is lost: ADI 'Ayşe', SOYADI 'Yılmaz', PNO "
                                    "'101', SIKAYETI 'baş ağrısı'. Cannot store the record in table "
                                    "'YAPGEREK.DB' of alias 'dorhasta': the table is locked by another "
                                    "program")));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(clinic.count(QStringLiteral("YAPGEREK.DB")), 0);
    }
};

VELORIN_TEST_MAIN(TestTFmeTabsExit)
#include "test_TFmeTabsExit.moc"
