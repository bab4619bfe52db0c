// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Column.h"

#include "runtime/AnsiUpperCase.h"

#include <cstring>

namespace velorin::db {

void Column::reserve(std::size_t records, std::size_t characters)
{
    // m_null needs one 64-bit word per 64 records, plus one for a partial word.
    m_text.reserve(characters);
    m_start.reserve(records);
    m_length.reserve(records);
    m_null.reserve(records / 64 + 1);
}

void Column::pushNullBit(bool null)
{
    // Must run before m_start grows, since the current size is the new record's index. A fresh
    // word starts at records 0, 64, 128 and so on; record 70 sets bit 6 of word 1.
    const std::size_t record = m_start.size();
    if ((record & 63) == 0)
        m_null.push_back(0);
    if (null)
        m_null.back() |= std::uint64_t(1) << (record & 63);
}

void Column::appendNull()
{
    pushNullBit(true);
    // An empty span at the buffer's end, so value() of a null record is an empty view.
    m_start.push_back(std::uint32_t(m_text.size()));
    m_length.push_back(0);
}

std::uint32_t Column::appendText(QStringView value)
{
    // A view into this very buffer would dangle once the buffer grows.
    if (!m_text.empty() && value.utf16() >= m_text.data() && value.utf16() < m_text.data() + m_text.size()) {
        const QString copy = value.toString();
        return appendText(copy);
    }
    const auto start = std::uint32_t(m_text.size());
    m_text.insert(m_text.end(), value.utf16(), value.utf16() + value.size());
    return start;
}

void Column::append(QStringView value)
{
    pushNullBit(false);
    m_start.push_back(appendText(value));
    m_length.push_back(std::uint32_t(value.size()));
}

void Column::appendUtf8(const char* bytes, std::size_t length)
{
    pushNullBit(false);
    const std::size_t start = m_text.size();
    m_start.push_back(std::uint32_t(start));
    // The pure-ASCII prefix, which widens byte for byte.
    std::size_t ascii = 0;
    while (ascii < length && static_cast<unsigned char>(bytes[ascii]) < 0x80)
        ++ascii;
    // Most headwords are plain ASCII: widened as they are appended, with no zero-filled room
    // written twice.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    m_text.insert(m_text.end(), in, in + ascii);
    if (ascii < length) {
        // A UTF-8 sequence never yields more UTF-16 units than it has bytes, so start + length is
        // enough room; the buffer is cut back to where the decoder stopped. "Café" (5 bytes, ASCII
        // prefix 3) decodes to 4 units.
        m_text.resize(start + length);
        char16_t* out = m_text.data() + start;
        QChar* end = m_decoder.appendToBuffer(reinterpret_cast<QChar*>(out + ascii),
                                              QByteArrayView(bytes + ascii, qsizetype(length - ascii)));
        m_text.resize(std::size_t(reinterpret_cast<char16_t*>(end) - m_text.data()));
    }
    m_length.push_back(std::uint32_t(m_text.size() - start));
}

void Column::appendUpper(QStringView value)
{
    pushNullBit(false);
    const std::size_t start = m_text.size();
    const auto n = std::size_t(value.size());
    m_start.push_back(std::uint32_t(start));
    m_length.push_back(std::uint32_t(n));
    m_text.resize(start + n);
    char16_t* out = m_text.data() + start;
    const char16_t* in = value.utf16();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = in[i];
        // Valid surrogate pairs are upper-cased as one code point; a lone surrogate goes through
        // ansiUpperChar on its own.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t u = ansiUpperCodePoint(QChar::surrogateToUcs4(c, in[i + 1]));
            out[i] = QChar::highSurrogate(u);
            out[i + 1] = QChar::lowSurrogate(u);
            ++i;
        } else {
            out[i] = ansiUpperChar(c);
        }
    }
}

Column Column::reordered(const std::vector<std::uint32_t>& records) const
{
    Column result;
    std::size_t characters = 0;
    // A first pass sums the lengths, so the new buffer is sized exactly and holds none of the
    // replaced text. Indices may repeat.
    for (const std::uint32_t record : records)
        characters += m_length[record];
    result.m_text.resize(characters);
    result.m_start.resize(records.size());
    result.m_length.resize(records.size());
    // Sized to match what pushNullBit would build after popping a trailing empty word: 0 records
    // give 0 words, 64 give 1 and 65 give 2.
    result.m_null.assign(records.size() / 64 + 1, 0);
    char16_t* out = result.m_text.data();
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::uint32_t record = records[i];
        const std::uint32_t length = m_length[record];
        if (length != 0)
            std::memcpy(out + at, m_text.data() + m_start[record], length * sizeof(char16_t));
        result.m_start[i] = at;
        result.m_length[i] = length;
        if (isNull(record))
            result.m_null[i >> 6] |= std::uint64_t(1) << (i & 63);
        at += length;
    }
    if (records.size() % 64 == 0)
        result.m_null.pop_back();
    return result;
}

void Column::setNull(std::uint32_t record)
{
    // The start is kept and the length is zeroed; the old text stays in the buffer until
    // reordered().
    m_null[record >> 6] |= std::uint64_t(1) << (record & 63);
    m_length[record] = 0;
}

void Column::set(std::uint32_t record, QStringView value)
{
    // The new text is appended rather than written in place, so views of other records are not
    // disturbed.
    m_null[record >> 6] &= ~(std::uint64_t(1) << (record & 63));
    m_start[record] = appendText(value);
    m_length[record] = std::uint32_t(value.size());
}

std::size_t Column::indexBytes() const
{
    // Sizes, not capacities, so reserved room is not counted.
    return (m_start.size() + m_length.size()) * sizeof(std::uint32_t) + m_null.size() * sizeof(std::uint64_t);
}

} // namespace velorin::db
