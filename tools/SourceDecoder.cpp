// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SourceDecoder.h"

#include "ToolError.h"

namespace velorin::tools {

SourceDecoder::SourceDecoder(const QString& encoding)
{
    if (!encoding.isEmpty())
        m_codePage = std::make_unique<CodePage>(encoding);
}

SourceDecoder::~SourceDecoder() = default;

std::optional<QString> SourceDecoder::decode(QByteArrayView bytes, qsizetype& badAt) const
{
    // Qt's decoder is fast and marks each invalid sequence with U+FFFD; only then is the
    // text checked byte by byte, since U+FFFD may be there in its own right.
    QString text = QString::fromUtf8(bytes);
    if (!text.contains(QChar::ReplacementCharacter))
        return text;
    badAt = invalidUtf8At(bytes);
    if (badAt < 0)
        return text;
    if (!m_codePage)
        return std::nullopt;
    return m_codePage->tryDecode(bytes.data(), bytes.size(), badAt);
}

QString SourceDecoder::problem(char byte, qint64 offset) const
{
    const QString where = QStringLiteral("byte 0x%1 at offset %2")
                              .arg(unsigned(static_cast<unsigned char>(byte)), 2, 16, QLatin1Char('0'))
                              .arg(offset);
    if (m_codePage)
        return QStringLiteral(
                   "%1 is neither UTF-8 nor a character of %2; give the right encoding with --encoding")
            .arg(where, m_codePage->name());
    return QStringLiteral("%1 is not UTF-8; give the dictionary's encoding with --encoding").arg(where);
}

qsizetype SourceDecoder::byteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView("\xef\xbb\xbf", 3)) ? 3 : 0;
}

qsizetype SourceDecoder::invalidUtf8At(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size) {
        const unsigned char lead = data[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The range of the second byte for each lead byte, as Unicode defines well-formed
        // UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0)
                low = 0xa0;
            if (lead == 0xed)
                high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0)
                low = 0x90;
            if (lead == 0xf4)
                high = 0x8f;
        } else {
            return at;
        }
        if (size - at < length || data[at + 1] < low || data[at + 1] > high)
            return at;
        for (int i = 2; i < length; ++i)
            if (data[at + i] < 0x80 || data[at + i] > 0xbf)
                return at;
        at += length;
    }
    return -1;
}

} // namespace velorin::tools
