// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "runtime/FormatDateTime.h"

#include <QTest>

// Formats fixed date-times through pictures under several locales and compares the produced text
// exactly.
class TestFormatDateTime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pictures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("expected");
        // The morning value has single-digit day, month, hour and minute, so padding and its
        // absence both show. The evening value has two-digit fields throughout.
        const QDateTime morning(QDate(2026, 3, 7), QTime(9, 5, 3));
        const QDateTime evening(QDate(2026, 12, 31), QTime(23, 59, 59));
        // In these pictures n stands for minutes: "nn" gives 05, while a single h gives 9 with no
        // leading zero.
        QTest::newRow("time, hour without zero") << "en_US"
                                                 << "h:nn:ss" << morning << "9:05:03";
        QTest::newRow("time, late") << "en_US"
                                    << "h:nn:ss" << evening << "23:59:59";
        QTest::newRow("date, US separator") << "en_US"
                                            << "dd/mm/yyyy" << morning << "07/03/2026";
        // The / in a picture becomes the locale's date separator, a dot under de_DE.
        QTest::newRow("date, German separator") << "de_DE"
                                                << "dd/mm/yyyy" << morning << "07.03.2026";
        QTest::newRow("short forms") << "en_US"
                                     << "d/m/yy" << morning << "7/3/26";
        // Quoted text in a picture is copied as is, so 'at' appears literally before the hour.
        QTest::newRow("literal text") << "en_US"
                                      << "'at' h" << morning << "at 9";
        // dddddd gives the locale's long date, whose word order differs between en_US and tr_TR.
        QTest::newRow("long date") << "en_US"
                                   << "dddddd" << morning << "Saturday, March 7, 2026";
        QTest::newRow("long date, Turkish") << "tr_TR"
                                            << "dddddd" << morning << "7 Mart 2026 Cumartesi";
    }
    void pictures()
    {
        QFETCH(QString, locale);
        QFETCH(QString, picture);
        QFETCH(QDateTime, value);
        QFETCH(QString, expected);
        QCOMPARE(velorin::formatDateTime(picture, value, QLocale(locale)), expected);
    }
};

VELORIN_TEST_MAIN_CORE(TestFormatDateTime)
#include "test_FormatDateTime.moc"
