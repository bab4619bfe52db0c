// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "StrToInt.h"

#include "EConvertError.h"

#include <limits>

namespace velorin {

namespace {

// Maps 0-9, a-f and A-F to 0..15, then gives -1 for any value not below the base, so in base 10
// the letter 'a' maps to 10 and is rejected like any other non-digit.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

bool isHexMark(QChar c)
{
    return c == QLatin1Char('x') || c == QLatin1Char('X');
}

} // namespace

int StrToInt(const QString& text)
{
    const auto invalid = [&text] {
        return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    const QStringView view(text);
    const qsizetype end = view.size();

    // Only spaces are skipped here, not tabs, and nothing skips trailing blanks, so "12 " fails at
    // the space inside the digit loop.
    qsizetype i = 0;
    while (i < end && view[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < end && (view[i] == QLatin1Char('+') || view[i] == QLatin1Char('-')))
        negative = view[i++] == QLatin1Char('-');

    int base = 10;
    // "$1F" and "x1F" read as 31. "0x" is tried second and needs a following x, so a lone "0"
    // stays a decimal zero.
    if (i < end && (view[i] == QLatin1Char('$') || isHexMark(view[i]))) {
        base = 16;
        ++i;
    } else if (i + 1 < end && view[i] == QLatin1Char('0') && isHexMark(view[i + 1])) {
        base = 16;
        i += 2;
    }

    // One more than the largest magnitude, so overflow is caught before it can wrap.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 2;
    qint64 magnitude = 0;
    int digits = 0;
    for (; i < end; ++i) {
        const int d = digitValue(view[i], base);
        if (d < 0)
            throw invalid();
        // The cap of 2147483649 keeps any run of digits from overflowing qint64, and a capped
        // value is out of range for either sign.
        magnitude = qMin(magnitude * base + d, limit);
        ++digits;
    }
    // A bare sign or a bare "$" has no digits and fails here.
    if (digits == 0)
        throw invalid();

    // "-2147483648" has magnitude 2147483648, which only the negative side accepts.
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw invalid();
    return int(value);
}

} // namespace velorin
