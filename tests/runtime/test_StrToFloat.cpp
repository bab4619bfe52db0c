// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "TestMain.h"
#include "runtime/EConvertError.h"
#include "runtime/StrToFloat.h"

#include <QTest>

using velorin::StrToFloat;
using velorin::tests::errorOf;

class TestStrToFloat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a locale name, the text and the double it must read as, so one text can be
    // checked under the locale whose separator it uses.
    void accepted_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "en_US"
                               << "1200" << 1200.0;
        QTest::newRow("point") << "en_US"
                               << "12.5" << 12.5;
        // Under de_DE the comma is the decimal separator, so "12,5" reads as 12.5; the same text
        // under en_US is refused as a thousands separator.
        QTest::newRow("comma locale") << "de_DE"
                                      << "12,5" << 12.5;
        QTest::newRow("turkish comma") << "tr_TR"
                                       << "-0,25" << -0.25;
        // Blanks before and after the number are skipped, but the row "blank inside" shows that a
        // blank between digits is refused.
        QTest::newRow("blanks around") << "en_US"
                                       << "  18  " << 18.0;
        QTest::newRow("plus sign") << "en_US"
                                   << "+7" << 7.0;
        QTest::newRow("minus sign") << "en_US"
                                    << " -3.5" << -3.5;
        QTest::newRow("no integer digits") << "en_US"
                                           << ".5" << 0.5;
        QTest::newRow("no fraction digits") << "en_US"
                                            << "5." << 5.0;
        QTest::newRow("exponent") << "en_US"
                                  << "1.5E3" << 1500.0;
        // The exponent letter works under a comma locale too and may be lower case: 25e-1 is 25 ×
        // 0.1 = 2.5.
        QTest::newRow("small exponent") << "de_DE"
                                        << "25e-1" << 2.5;
        QTest::newRow("signed exponent") << "en_US"
                                         << "1e+2" << 100.0;
        // 1e-400 is below the smallest double, so it reads as 0.0, while 1e400 in the refused rows
        // is an error and does not become infinity.
        QTest::newRow("underflow reads as zero") << "en_US"
                                                 << "1e-400" << 0.0;
    }
    void accepted()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, expected);
        // A fresh QLocale is built from the row's name, so the result does not depend on the
        // machine's own locale.
        QCOMPARE(StrToFloat(text, QLocale(locale)), expected);
    }

    // Every row here must throw, and each is one break in an otherwise valid number.
    void refused_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "en_US"
                               << "";
        QTest::newRow("blanks only") << "en_US"
                                     << "   ";
        QTest::newRow("blank inside") << "en_US"
                                      << "1 000";
        // The group separator is never accepted, so under en_US "1,000" is refused rather than
        // read as 1000.
        QTest::newRow("thousands separator") << "en_US"
                                             << "1,000";
        QTest::newRow("thousands separator, comma locale") << "de_DE"
                                                           << "1.000";
        // Only the given locale's decimal point counts: under de_DE the point in "12.5" is
        // refused.
        QTest::newRow("point under comma locale") << "de_DE"
                                                  << "12.5";
        QTest::newRow("two separators") << "en_US"
                                        << "1.2.3";
        QTest::newRow("sign only") << "en_US"
                                   << "-";
        QTest::newRow("separator only") << "en_US"
                                        << ".";
        QTest::newRow("two signs") << "en_US"
                                   << "--1";
        QTest::newRow("blank after sign") << "en_US"
                                          << "- 1";
        QTest::newRow("exponent without digits") << "en_US"
                                                 << "1e";
        QTest::newRow("exponent without mantissa") << "en_US"
                                                   << "e5";
        QTest::newRow("letters") << "en_US"
                                 << "12abc";
        // StrToInt reads "$10" as hexadecimal 16, but this conversion refuses it.
        QTest::newRow("hexadecimal") << "en_US"
                                     << "$10";
        QTest::newRow("overflow") << "en_US"
                                  << "1e400";
        QTest::newRow("infinity word") << "en_US"
                                       << "inf";
        QTest::newRow("underscore") << "en_US"
                                    << "1_0";
    }
    void refused()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // The call's result is ignored; the row passes only if an EConvertError arrives whose text
        // quotes the input unchanged, blanks included, as in '1 000' is not a valid floating point
        // value.
        QCOMPARE(errorOf<velorin::EConvertError>([&] { StrToFloat(text, QLocale(locale)); }),
                 QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }

    void systemLocaleIsTheDefault()
    {
        const QLocale system = QLocale::system();
        // The text is built from the system locale's decimal point, so on a comma locale it is
        // "2,5" and the one-argument call must read it with that locale.
        const QString text = QStringLiteral("2") + system.decimalPoint() + QStringLiteral("5");
        QCOMPARE(StrToFloat(text), 2.5);
    }
};

VELORIN_TEST_MAIN_CORE(TestStrToFloat)

#include "test_StrToFloat.moc"
