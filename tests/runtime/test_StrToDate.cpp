// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "runtime/StrToDate.h"

#include "TestMain.h"

#include <QTest>

using velorin::shortDatePicture;
using velorin::strToDate;

// Checks each locale's short date picture and reads dates typed in several locales' short formats
// and in ISO form.
class TestStrToDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void picturesHaveFourDigitYears_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("tr_TR") << QLocale(QLocale::Turkish, QLocale::Turkey);
    }
    void picturesHaveFourDigitYears()
    {
        QFETCH(QLocale, locale);
        const QString picture = shortDatePicture(locale);
        // Exactly four y's mean the picture always carries the full year, so 2026 never shrinks to
        // 26.
        QCOMPARE(picture.count(QLatin1Char('y')), 4);
        // What the picture shows reads back as the same date.
        const QDate date(2026, 12, 11);
        // Round trip: text formatted with the picture must read back as the same date under the
        // same locale.
        QCOMPARE(strToDate(locale.toString(date, picture), locale), date);
    }

    void readsShortFormatsAndIso_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        // Taken from the clock so that the two-digit-year row stays valid in whatever year the
        // test runs.
        const int year = QDate::currentDate().year();
        QTest::newRow("en_US two-digit year") << us << "12/11/26" << QDate(2026, 12, 11);
        QTest::newRow("en_US four-digit year") << us << "12/11/2026" << QDate(2026, 12, 11);
        QTest::newRow("en_US blanks around") << us << " 1/5/2026 " << QDate(2026, 1, 5);
        QTest::newRow("de_DE two-digit year") << de << "11.12.26" << QDate(2026, 12, 11);
        QTest::newRow("de_DE four-digit year") << de << "11.12.2026" << QDate(2026, 12, 11);
        QTest::newRow("tr_TR") << tr << "11.12.2026" << QDate(2026, 12, 11);
        QTest::newRow("ISO in any locale") << de << "2026-12-11" << QDate(2026, 12, 11);
        // Two-digit years fall in a window reaching back into the past. With 2026 as the current
        // year, (2026 - 49) % 100 is 77, and "1/1/77" must read as 1 January 1977.
        QTest::newRow("two-digit year fifty years back")
            << us << QStringLiteral("1/1/%1").arg((year - 49) % 100, 2, 10, QLatin1Char('0'))
            << QDate(year - 49, 1, 1);
        // Failures give a null QDate. In en_US the month comes first, so 13 is no month, and ISO
        // text is still checked, so 30 February is refused.
        QTest::newRow("impossible day") << us << "13/45/2026" << QDate();
        QTest::newRow("February 30th") << us << "2026-02-30" << QDate();
        // A dotted day-first date is refused under en_US, so only the locale's own order and ISO
        // are accepted.
        QTest::newRow("another locale's order") << us << "11.12.2026" << QDate();
        QTest::newRow("empty") << us << "" << QDate();
        // A lone digit is too little to form a date.
        QTest::newRow("a single digit") << us << "1" << QDate();
    }
    void readsShortFormatsAndIso()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(strToDate(text, locale), expected);
    }
};

VELORIN_TEST_MAIN_CORE(TestStrToDate)

#include "test_StrToDate.moc"
