// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "db/PgValues.h"

#include <QLocale>
#include <QTest>

using velorin::db::FieldType;
using velorin::db::PgValues;

// Values between the server's text and the engine's: numbers show as the SQLite files show
// them (15 significant digits, the regional separator), date-times in the engine's ISO form.
class TestPgValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Restores the C locale after each test function, so the Turkish default does not leak into
    // later ones.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void numbersAsTheEngineWritesThem_data()
    {
        QTest::addColumn<QString>("server");
        // The rows cover zero and negative zero, trailing and leading zeros, exponents,
        // infinities, NaN and values past 15 significant digits.
        for (const char* text : {"0",
                                 "-0",
                                 "1001",
                                 "-42",
                                 "2.5",
                                 "0.5",
                                 "123.456",
                                 "0.0001",
                                 "0.00001",
                                 "2.50",
                                 "1001.00",
                                 "100000000000000",
                                 "1000000000000000",
                                 "0.30000000000000004",
                                 "0.3000000000004",
                                 "1e+300",
                                 "1e-05",
                                 "1.5e+20",
                                 "Infinity",
                                 "-Infinity",
                                 "NaN",
                                 "00012",
                                 "12.",
                                 "9007199254740993"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void numbersAsTheEngineWritesThem()
    {
        QFETCH(QString, server);
        const QByteArray bytes = server.toLatin1();
        // Each row is checked under two locales: C, with '.' as decimal point, and Turkish, with
        // ','.
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Turkish, QLocale::Turkey)}) {
            QLocale::setDefault(locale);
            // The expected text keeps 15 significant digits in the locale's separator. For
            // example, "2.50" gives "2.5", or "2,5" under Turkish. "0.30000000000000004" gives
            // "0.3", and "9007199254740993" gives "9.00719925474099e+15".
            QString expected = QString::number(bytes.toDouble(), 'g', 15);
            expected.replace(QLatin1Char('.'), locale.decimalPoint());
            QCOMPARE(PgValues::toEngine(FieldType::Number, bytes.constData(), int(bytes.size())), expected);
            // Taken as written where it can be: the same text.
            QByteArray direct;
            // When appendEngineUtf8 returns false, only toEngine is checked. The flag passed is
            // whether the locale's decimal point is '.'.
            if (PgValues::appendEngineUtf8(FieldType::Number, bytes.constData(), int(bytes.size()),
                                           locale.decimalPoint() == QStringLiteral("."), direct))
                QCOMPARE(QString::fromUtf8(direct), expected);
        }
    }

    void numbersToTheServer()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // Only numbers are converted back to '.', as in "2,5" to "2.5". Text fields and
        // non-numeric input pass unchanged.
        QCOMPARE(PgValues::toServer(FieldType::Number, QStringLiteral("2,5")), QStringLiteral("2.5"));
        QCOMPARE(PgValues::toServer(FieldType::Number, QStringLiteral("1001")), QStringLiteral("1001"));
        QCOMPARE(PgValues::toServer(FieldType::Text, QStringLiteral("2,5")), QStringLiteral("2,5"));
        QCOMPARE(PgValues::toServer(FieldType::Number, QStringLiteral("abc")), QStringLiteral("abc"));
    }

    void dateTimes_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("engine");
        // A value at midnight shortens to the date alone. Other times take a 'T' between date and
        // time, and a fraction is kept as written.
        QTest::newRow("date column") << "2026-12-11"
                                     << "2026-12-11";
        QTest::newRow("midnight") << "2026-12-11 00:00:00"
                                  << "2026-12-11";
        QTest::newRow("time of day") << "2026-12-11 09:30:00"
                                     << "2026-12-11T09:30:00";
        QTest::newRow("fraction") << "2026-12-11 09:30:00.25"
                                  << "2026-12-11T09:30:00.25";
    }

    void dateTimes()
    {
        QFETCH(QString, server);
        QFETCH(QString, engine);
        const QByteArray bytes = server.toLatin1();
        QCOMPARE(PgValues::toEngine(FieldType::DateTime, bytes.constData(), int(bytes.size())), engine);
        QByteArray direct;
        // For date-times the direct path must always succeed and must agree with toEngine.
        QVERIFY(PgValues::appendEngineUtf8(FieldType::DateTime, bytes.constData(), int(bytes.size()), true,
                                           direct));
        QCOMPARE(QString::fromUtf8(direct), engine);
    }
};

VELORIN_TEST_MAIN_CORE(TestPgValues)
#include "test_PgValues.moc"
