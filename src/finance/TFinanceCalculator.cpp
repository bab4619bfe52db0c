// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TFinanceCalculator.h"

#include "runtime/ERangeError.h"

namespace velorin::finance {

TFinanceCalculator::Instalment TFinanceCalculator::instalment(double amount, int term, double downPayment,
                                                              double monthlyRate, double vatRate)
{
    Instalment plan;
    plan.financed = amount - downPayment;
    // A term of zero is taken as one month, so the share and the monthly figure below never divide
    // by zero.
    plan.term = term == 0 ? 1 : term;
    plan.share = plan.financed / plan.term;
    // Month i carries i times the monthly rate on the share, so interest grows month by month:
    // amount 1000, down payment 200, term 4 and rate 2 give share 200 and instalments 204, 208,
    // 212 and 216, summing to 840.
    for (int i = 1; i <= plan.term; ++i) {
        // The check comes before the write, so months up to MaxTerm are filled before the throw,
        // and the caller gets no plan.
        if (i > MaxTerm)
            throw ERangeError(QStringLiteral("Range check error"));
        plan.instalments[std::size_t(i)] = (i * monthlyRate + 100) * plan.share / 100;
        plan.sum = plan.sum + plan.instalments[std::size_t(i)];
    }
    // In the example: 840 + 200 − 1000 = 40; at VAT 10 the VAT is 104, the total 1144 and the
    // monthly figure (1144 − 200) / 4 = 236.
    plan.maturityDifference = plan.sum + downPayment - amount;
    plan.vat = (downPayment + plan.sum) * vatRate / 100;
    plan.totalBeforeVat = downPayment + plan.sum;
    plan.totalWithVat = downPayment + plan.sum + plan.vat;
    plan.monthly = (plan.totalWithVat - downPayment) / plan.term;
    return plan;
}

TFinanceCalculator::Interest TFinanceCalculator::interest(double cash, double rate)
{
    Interest result;
    // Cash 500 at rate 4 gives factor 1.04, total 520 and difference 20.
    const double factor = (100 + rate) / 100;
    result.total = cash * factor;
    result.maturityDifference = result.total - cash;
    return result;
}

} // namespace velorin::finance
