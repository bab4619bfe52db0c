// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArray>
#include <QStringView>
#include <cstdint>

namespace velorin {

// The order of a dictionary's headwords, shared by the tool that writes dictionary tables and
// the engine that searches them.
//
// Headwords are compared as the search compares them: upper-cased with ansiUpperCase. The
// comparison is lexicographic, one UTF-16 unit after another, a shorter text before a longer one
// it begins, with each unit ranked by its weight:
//   - an accented capital of the Western code page ranks right after its base letter:
//     A Á À Â Ä Ã Å, C Ç, E É È Ê Ë, I Í Ì Î Ï, N Ñ, O Ó Ò Ô Ö Õ, U Ú Ù Û Ü, Y Ý Ÿ;
//   - every other character keeps its code-point place (surrogates ranked so that characters
//     beyond U+FFFF come after all others, as their code points do).
// So Ñ follows N as in the Spanish alphabet, and since the order is lexicographic, the headwords
// that begin with any text, upper-cased, lie together.
class DictionaryOrder
{
public:
    // Changes whenever the order itself changes: a table written in an older order is then
    // no longer taken for one in this order.
    static constexpr int kVersion = 1;

    // The rank of one unit of an upper-cased text.
    static std::uint32_t weight(char16_t upper)
    {
        return upper < kTableSize ? kWeights.values[upper] : std::uint32_t(codePointPlace(upper)) << 3;
    }

    // Negative, zero or positive as a sorts before, with or after b; both upper-cased already.
    static int compareUpper(QStringView a, QStringView b);
    // The same for any two texts, upper-cased on the way.
    static int compare(QStringView a, QStringView b);
    // The same with only `text` upper-cased on the way; `upper` is upper-cased already.
    static int compareWithUpper(QStringView text, QStringView upper);

    // Bytes whose plain byte order (memcmp, then length) is the order of the texts: three bytes,
    // big-endian, per unit of the upper-cased text.
    static QByteArray key(QStringView text);

private:
    static constexpr char16_t kTableSize = 0x180;
    struct Weights
    {
        std::uint32_t values[kTableSize];
    };
    static const Weights kWeights;

    static constexpr char16_t codePointPlace(char16_t unit)
    {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return char16_t(unit + 0x2000);
        if (unit >= 0xE000)
            return char16_t(unit - 0x800);
        return unit;
    }
    static constexpr Weights makeWeights();
};

} // namespace velorin
