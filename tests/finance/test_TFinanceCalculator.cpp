// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "TestMain.h"
#include "finance/TFinanceCalculator.h"
#include "runtime/ERangeError.h"

#include <QTest>

using velorin::finance::TFinanceCalculator;
using velorin::tests::errorOf;

// Checks TFinanceCalculator's instalment plan and simple interest against hand-worked figures,
// including how the term is clamped at 0, passed through when negative and refused above 100.
class TestTFinanceCalculator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the five inputs and then the expected plan. In every row monthly equals
    // (totalWithVat − downPayment) / usedTerm; for example, (1480.9 − 200) / 10 = 128.09.
    void instalment_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("term");
        QTest::addColumn<double>("downPayment");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("vatRate");
        QTest::addColumn<int>("usedTerm");
        QTest::addColumn<double>("sum");
        QTest::addColumn<double>("maturityDifference");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("totalBeforeVat");
        QTest::addColumn<double>("totalWithVat");
        QTest::addColumn<double>("monthly");
        // 1200 − 200 leaves 1000 financed. Instalments 101…110 sum to 1055, so the maturity
        // difference is 55. VAT is 18% of 1055 + 200 = 1255, which gives 225.9, and the total with
        // VAT is 1480.9.
        QTest::newRow("worked example") << 1200.0 << 10 << 200.0 << 1.0 << 18.0 //
                                        << 10 << 1055.0 << 55.0 << 225.9 << 1255.0 << 1480.9 << 128.09;
        // With a term of 0, one month is used: one instalment of 1000 + 10 gives a sum of 1010,
        // and 18% of 1210 gives 217.8.
        QTest::newRow("term 0 taken as 1") << 1200.0 << 0 << 200.0 << 1.0 << 18.0 //
                                           << 1 << 1010.0 << 10.0 << 217.8 << 1210.0 << 1427.8 << 1227.8;
        // A negative term is kept as given and produces no instalments, so the sum is 0, the
        // maturity difference is −1000 and monthly is (236 − 200) / −2 = −18.
        QTest::newRow("negative term") << 1200.0 << -2 << 200.0 << 1.0 << 18.0 //
                                       << -2 << 0.0 << -1000.0 << 36.0 << 200.0 << 236.0 << -18.0;
        // Term 100 is the largest term accepted. The share is 10, and month i adds 0.1·i, so the
        // sum is 1000 + 0.1·5050 = 1505.
        QTest::newRow("term 100") << 1000.0 << 100 << 0.0 << 1.0 << 0.0 //
                                  << 100 << 1505.0 << 505.0 << 0.0 << 1505.0 << 1505.0 << 15.05;
        // Nothing is financed here, so only the down payment's VAT of 36 remains, which is spread
        // over 10 months as 3.6.
        QTest::newRow("amount equal to down payment") << 200.0 << 10 << 200.0 << 1.0 << 18.0 //
                                                      << 10 << 0.0 << 0.0 << 36.0 << 200.0 << 236.0 << 3.6;
    }
    void instalment()
    {
        QFETCH(double, amount);
        QFETCH(int, term);
        QFETCH(double, downPayment);
        QFETCH(double, rate);
        QFETCH(double, vatRate);
        // The arguments are, in order: amount, term, down payment, monthly rate in percent and VAT
        // rate in percent.
        const auto plan = TFinanceCalculator::instalment(amount, term, downPayment, rate, vatRate);
        QTEST(plan.term, "usedTerm");
        QTEST(plan.sum, "sum");
        QTEST(plan.maturityDifference, "maturityDifference");
        QTEST(plan.vat, "vat");
        QTEST(plan.totalBeforeVat, "totalBeforeVat");
        QTEST(plan.totalWithVat, "totalWithVat");
        QTEST(plan.monthly, "monthly");
    }

    // Month i repays the share plus i months of 1% interest on it, so month 3 is 103. The
    // instalments array is indexed by month, and slots outside 1…term stay 0.
    void monthsRepayShareWithSimpleInterest()
    {
        const auto plan = TFinanceCalculator::instalment(1200, 10, 200, 1, 18);
        QCOMPARE(plan.financed, 1000.0);
        QCOMPARE(plan.share, 100.0);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(plan.instalments[std::size_t(i)], 100.0 + i);
        QCOMPARE(plan.instalments[0], 0.0);
        QCOMPARE(plan.instalments[11], 0.0);
    }

    void termAbove100IsARangeError_data()
    {
        QTest::addColumn<int>("term");
        QTest::newRow("101") << 101;
        // Even INT_MAX is refused with a range error.
        QTest::newRow("largest") << 2147483647;
    }
    void termAbove100IsARangeError()
    {
        QFETCH(int, term);
        // The test passes only if the call throws an ERangeError whose message is the one shown.
        QCOMPARE(errorOf<velorin::ERangeError>([&] { TFinanceCalculator::instalment(1000, term, 0, 1, 0); }),
                 QStringLiteral("Range check error"));
    }

    void interest()
    {
        // 5% of 1000 gives a difference of 50 and a total of 1050; the call takes no term.
        const auto result = TFinanceCalculator::interest(1000, 5);
        QCOMPARE(result.total, 1050.0);
        QCOMPARE(result.maturityDifference, 50.0);
    }
};

VELORIN_TEST_MAIN_CORE(TestTFinanceCalculator)

#include "test_TFinanceCalculator.moc"
