// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "TestMain.h"
#include "runtime/EConvertError.h"
#include "runtime/StrToInt.h"

#include <QTest>

using velorin::StrToInt;
using velorin::tests::errorOf;

class TestStrToInt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accepted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Each row maps text to the int it must read as, including the $, x and 0x hex prefixes.
        QTest::newRow("digits") << "10" << 10;
        QTest::newRow("leading blanks") << "   10" << 10;
        QTest::newRow("negative") << "-2" << -2;
        QTest::newRow("plus") << "+0" << 0;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("x hex") << "x10" << 16;
        QTest::newRow("0x hex") << "0xff" << 255;
        // The sign comes before the prefix: "-$10" is 16 negated, giving -16.
        QTest::newRow("negative hex") << "-$10" << -16;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // This is written as -2147483647 - 1 because 2147483648 does not fit in an int, so a
        // negated literal of it would not have int type.
        QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("largest hex") << "$7FFFFFFF" << 2147483647;
    }
    void accepted()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(StrToInt(text), expected);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "  ";
        // Leading blanks are skipped but a trailing blank is refused.
        QTest::newRow("trailing blank") << "10 ";
        QTest::newRow("blank inside") << "1 0";
        QTest::newRow("decimal point") << "1.5";
        QTest::newRow("decimal comma") << "1,5";
        QTest::newRow("sign only") << "-";
        QTest::newRow("dollar only") << "$";
        QTest::newRow("0x only") << "0x";
        // Hex digits need a prefix, so "1F" is refused rather than read as 31.
        QTest::newRow("hex digit without prefix") << "1F";
        QTest::newRow("above range") << "2147483648";
        QTest::newRow("below range") << "-2147483649";
        QTest::newRow("far above range") << "99999999999999999999999";
        // $80000000 is 2147483648, one above the int maximum, so hex text is range-checked and is
        // not taken as a raw bit pattern.
        QTest::newRow("hex above range") << "$80000000";
        QTest::newRow("exponent") << "1e3";
    }
    void refused()
    {
        QFETCH(QString, text);
        // Each refused row must throw an EConvertError whose text quotes the input as given.
        QCOMPARE(errorOf<velorin::EConvertError>([&] { StrToInt(text); }),
                 QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
};

VELORIN_TEST_MAIN_CORE(TestStrToInt)

#include "test_StrToInt.moc"
