// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "FormatFloat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace velorin {

namespace {

struct Picture
{
    int integerZeros = 0;  // integer digits always written
    bool grouped = false;  // thousands separators between integer digits
    int decimals = 0;      // fraction placeholders
    int fractionZeros = 0; // fraction digits always written
    bool anyZero() const { return integerZeros > 0 || fractionZeros > 0; }
};

// After the first integer "0", every later integer placeholder counts as required, "#" included.
// "#0#.0#" gives integerZeros 2, decimals 2 and fractionZeros 1. fractionZeros is the position of
// the last fraction "0", so "#.#0" requires both decimals. A comma in the fraction is ignored.
Picture parsePicture(const QString& picture)
{
    Picture p;
    bool inFraction = false;
    bool zeroSeen = false;
    for (const QChar c : picture) {
        switch (c.unicode()) {
        case u'.':
            if (inFraction)
                throw std::invalid_argument("picture has two decimal points");
            inFraction = true;
            break;
        case u',':
            if (!inFraction)
                p.grouped = true;
            break;
        case u'0':
            zeroSeen = true;
            [[fallthrough]];
        case u'#':
            if (inFraction) {
                ++p.decimals;
                if (c == QLatin1Char('0'))
                    p.fractionZeros = p.decimals;
            } else if (zeroSeen) {
                ++p.integerZeros;
            }
            break;
        default:
            throw std::invalid_argument("picture holds a character other than # 0 , .");
        }
    }
    return p;
}

// The shortest decimal digits that read back as |value|, and the power of ten of the first.
struct Decimal
{
    std::string digits;
    int exponent = 0;
};

Decimal shortestDecimal(double magnitude)
{
    char buffer[64];
    // Shortest round-trip scientific form: 1234.567 becomes "1.234567e+03", so the digits are
    // "1234567" and the exponent 3; stoi accepts the "+03".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string text(buffer, r.ptr);
    const auto e = text.find('e');
    Decimal d;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits += text[i];
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

void incrementDecimal(std::string& digits)
{
    // Adds one in the last place with carry; all nines grow by a digit ("999" to "1000"), and an
    // empty string becomes "1".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

QString grouped(const std::string& digits, const QString& separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit with a multiple of three digits left, so "1234567"
        // becomes 1,234,567; empty digits give empty text.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += QLatin1Char(digits[std::size_t(i)]);
    }
    return out;
}

// General number format with 15 significant digits, in scientific form ("1.23E18").
QString generalScientific(double value, const QLocale& locale)
{
    char buffer[64];
    // Precision 14 after the point gives 15 significant digits. 1.5e18 becomes
    // "1.50000000000000e+18", and trimming the zeros and point leaves "1.5E18".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string text(buffer, r.ptr);
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const int exponent = std::stoi(text.substr(e + 1));
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    QString out = QString::fromStdString(mantissa);
    out.replace(QLatin1Char('.'), locale.decimalPoint());
    return out + QLatin1Char('E') + QString::number(exponent);
}

} // namespace

QString FormatFloat(const QString& picture, double value, const QLocale& locale)
{
    const Picture p = parsePicture(picture);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (std::fabs(value) >= 1e18)
        return generalScientific(value, locale);

    // signbit also sees -0.0, but a sign is written only when the rounded result is non-zero.
    const bool negative = std::signbit(value);
    Decimal d;
    if (value != 0.0)
        d = shortestDecimal(std::fabs(value));

    // Keep the digits down to the last decimal place (as one whole number of those places)
    // and round on the first digit dropped.
    std::string kept;
    bool roundUp = false;
    if (!d.digits.empty()) {
        // cut is how many digits reach the last decimal place. 1234.567 with two decimals gives
        // cut 6: kept "123456", then the dropped 7 rounds it up to "123457".
        const int cut = d.exponent + 1 + p.decimals;
        if (cut > 0) {
            kept = d.digits.substr(0, std::size_t(qMin<int>(cut, int(d.digits.size()))));
            // Pads when the value has fewer digits than places: 12 with two decimals gives digits
            // "12" and cut 4, so "1200".
            kept.resize(std::size_t(cut), '0');
            roundUp = cut < int(d.digits.size()) && d.digits[std::size_t(cut)] >= '5';
        } else {
            // With cut at or below zero, every digit lies beneath the last place. Only at cut 0 is
            // the first digit the one just dropped: 0.006 with two decimals gives an empty kept
            // that rounds to "1", that is 0.01.
            roundUp = cut == 0 && d.digits[0] >= '5';
        }
    }
    if (roundUp)
        incrementDecimal(kept);
    const bool zero = kept.find_first_not_of('0') == std::string::npos;

    if (zero && !p.anyZero()) {
        // 0.004 through "#.##" has exponent -3, not below -3, so it gives ".00"; 0.0004 (exponent
        // -4) gives empty text.
        if (d.digits.empty() || p.decimals == 0 || d.exponent < -(p.decimals + 1))
            return QString();
        return locale.decimalPoint() + QString(p.decimals, QLatin1Char('0'));
    }

    // Left-pads so the last `decimals` digits form the fraction: 0.01 keeps "1", padded to "01".
    if (kept.size() < std::size_t(p.decimals))
        kept.insert(0, std::size_t(p.decimals) - kept.size(), '0');
    std::string integer = kept.substr(0, kept.size() - std::size_t(p.decimals));
    std::string fraction = kept.substr(kept.size() - std::size_t(p.decimals));
    const auto firstDigit = integer.find_first_not_of('0');
    // Leading zeros are dropped, then integerZeros puts required ones back; with none required,
    // 0.5 through "#.#" writes ".5".
    integer = firstDigit == std::string::npos ? std::string() : integer.substr(firstDigit);
    if (integer.size() < std::size_t(p.integerZeros))
        integer.insert(0, std::size_t(p.integerZeros) - integer.size(), '0');
    // Trailing fraction zeros go, down to the required count: 1.50 through "#.##" writes "1.5".
    while (fraction.size() > std::size_t(p.fractionZeros) && fraction.back() == '0')
        fraction.pop_back();

    QString out;
    if (negative && !zero)
        out += QLatin1Char('-');
    out += p.grouped ? grouped(integer, locale.groupSeparator()) : QString::fromStdString(integer);
    if (!fraction.empty())
        out += locale.decimalPoint() + QString::fromStdString(fraction);
    return out;
}

QString FormatFloat(const QString& picture, double value)
{
    return FormatFloat(picture, value, QLocale::system());
}

} // namespace velorin
