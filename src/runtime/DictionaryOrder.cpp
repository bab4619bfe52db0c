// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DictionaryOrder.h"

#include "AnsiUpperCase.h"

namespace velorin {

namespace {

// The units of a text as ansiUpperCase gives them, one at a time, without making the string.
class UpperUnits
{
public:
    explicit UpperUnits(QStringView text) : m_text(text) {}

    // The text is not finished while a low surrogate is still held back, so a text ending in a
    // pair yields both halves.
    bool atEnd() const { return m_pending == 0 && m_next >= m_text.size(); }
    char16_t next()
    {
        if (m_pending != 0) {
            const char16_t unit = m_pending;
            m_pending = 0;
            return unit;
        }
        // m_pending is zero only when nothing is held, since a low surrogate is never zero.
        const char16_t c = m_text[m_next].unicode();
        ++m_next;
        if (QChar::isHighSurrogate(c) && m_next < m_text.size() &&
            QChar::isLowSurrogate(m_text[m_next].unicode())) {
            // ansiUpperCodePoint keeps a code point beyond U+FFFF there, so a pair gives a pair
            // and the unit count matches ansiUpperCase. The high half is returned now and the low
            // half on the next call; a lone surrogate passes through ansiUpperChar unchanged.
            const char32_t u = ansiUpperCodePoint(QChar::surrogateToUcs4(c, m_text[m_next].unicode()));
            ++m_next;
            m_pending = QChar::lowSurrogate(u);
            return QChar::highSurrogate(u);
        }
        return ansiUpperChar(c);
    }

private:
    QStringView m_text;
    qsizetype m_next = 0;
    char16_t m_pending = 0;
};

// Yields the units as they stand, for a side that is already upper-cased.
class PlainUnits
{
public:
    explicit PlainUnits(QStringView text) : m_text(text) {}
    bool atEnd() const { return m_next >= m_text.size(); }
    char16_t next() { return m_text[m_next++].unicode(); }

private:
    QStringView m_text;
    qsizetype m_next = 0;
};

template <typename A, typename B> int compareUnits(A a, B b)
{
    while (!a.atEnd() && !b.atEnd()) {
        const char16_t x = a.next();
        const char16_t y = b.next();
        if (x == y)
            continue;
        const std::uint32_t wx = DictionaryOrder::weight(x);
        const std::uint32_t wy = DictionaryOrder::weight(y);
        // Units that differ are ranked by weight, so NUÑO sorts after NUNEZ at the third unit,
        // since Ñ ranks just after N. It sorts before any word whose third unit is O, though Ñ's
        // code point 0xD1 is above O's.
        if (wx != wy)
            return wx < wy ? -1 : 1;
    }
    // With a common start, the text that ran out first sorts first; both ending together means
    // equal.
    if (a.atEnd())
        return b.atEnd() ? 0 : -1;
    return 1;
}

} // namespace

constexpr DictionaryOrder::Weights DictionaryOrder::makeWeights()
{
    Weights w{};
    // Every weight is its code point shifted left three bits, leaving seven free ranks between one
    // character and the next.
    for (char16_t c = 0; c < kTableSize; ++c)
        w.values[c] = std::uint32_t(c) << 3;
    // Each accented capital right after its base letter, in the order given.
    const struct
    {
        char16_t base;
        const char16_t* accented;
    } letters[] = {
        {u'A', u"ÁÀÂÄÃÅ"}, {u'C', u"Ç"},     {u'E', u"ÉÈÊË"}, {u'I', u"ÍÌÎÏ"},
        {u'N', u"Ñ"},      {u'O', u"ÓÒÔÖÕ"}, {u'U', u"ÚÙÛÜ"}, {u'Y', u"ÝŸ"},
    };
    for (const auto& letter : letters) {
        // Ranks start at 1, so Á lands just above A: A is 0x208, Á 0x209 and Å 0x20E, all below B
        // at 0x210. Ÿ (0x178) still falls inside the 0x180-entry table.
        std::uint32_t rank = 1;
        for (const char16_t* c = letter.accented; *c; ++c, ++rank)
            w.values[*c] = (std::uint32_t(letter.base) << 3) | rank;
    }
    return w;
}

// Made by the compiler: no start-up code, and ready for any other start-up code that sorts.
constexpr DictionaryOrder::Weights DictionaryOrder::kWeights = DictionaryOrder::makeWeights();

int DictionaryOrder::compareUpper(QStringView a, QStringView b)
{
    return compareUnits(PlainUnits(a), PlainUnits(b));
}

int DictionaryOrder::compare(QStringView a, QStringView b)
{
    return compareUnits(UpperUnits(a), UpperUnits(b));
}

int DictionaryOrder::compareWithUpper(QStringView text, QStringView upper)
{
    // Only the first text is converted on the way; a caller holding an already upper-cased key
    // does not convert it again.
    return compareUnits(UpperUnits(text), PlainUnits(upper));
}

QByteArray DictionaryOrder::key(QStringView text)
{
    // Every input unit becomes exactly one upper-cased unit, so three bytes per unit fill the
    // buffer. The largest weight, 0xFFFF << 3 = 0x7FFF8, fits in 24 bits.
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    char* out = bytes.data();
    UpperUnits units(text);
    while (!units.atEnd()) {
        // Big-endian bytes make byte order equal weight order, and a key that is a prefix of
        // another sorts first, as in compareUnits.
        const std::uint32_t w = weight(units.next());
        *out++ = char((w >> 16) & 0xFF);
        *out++ = char((w >> 8) & 0xFF);
        *out++ = char(w & 0xFF);
    }
    return bytes;
}

} // namespace velorin
