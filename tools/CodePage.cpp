// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "CodePage.h"

#include "ToolError.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace velorin::tools {

namespace {

// A name that parses as a whole number gets a "CP" prefix: " 1254 " is trimmed and becomes
// "CP1254", while "CP850" or "ISO-8859-9" fails toInt and passes unchanged.
QString iconvName(const QString& name)
{
    const QString trimmed = name.trimmed();
    bool number = false;
    trimmed.toInt(&number);
    return number ? QStringLiteral("CP") + trimmed : trimmed;
}

} // namespace

// m_name keeps the name handed to iconv, which decode later quotes in its error; one converter to
// UTF-8 is opened per object.
CodePage::CodePage(const QString& name) : m_name(iconvName(name))
{
    const iconv_t converter = iconv_open("UTF-8", m_name.toLatin1().constData());
    // iconv_open signals failure with (iconv_t)-1, and the error quotes the name as the caller
    // gave it.
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw ToolError(QStringLiteral("unknown encoding '%1'").arg(name));
    m_converter = converter;
}

CodePage::~CodePage()
{
    // Copying is deleted, so each handle is closed exactly once.
    iconv_close(static_cast<iconv_t>(m_converter));
}

std::optional<QString> CodePage::tryDecode(const char* data, qsizetype size, qsizetype& badAt) const
{
    if (size == 0)
        return QString();
    const auto converter = static_cast<iconv_t>(m_converter);
    // Resets the converter's shift state so nothing left from an earlier call affects this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Four bytes of UTF-8 per byte suffice for every single-byte code page; other encodings
    // may ask for more.
    std::vector<char> out(std::size_t(size) * 4 + 16);
    char* in = const_cast<char*>(data);
    std::size_t inLeft = std::size_t(size);
    std::size_t written = 0;
    for (;;) {
        char* at = out.data() + written;
        std::size_t outLeft = out.size() - written;
        // iconv advances `in` and `at` and lowers both counts; after E2BIG the bytes already
        // written are kept, the buffer doubles, and the loop resumes at `written`, so 10 input
        // bytes start in 56 bytes and may grow to 112.
        const std::size_t rc = iconv(converter, &in, &inLeft, &at, &outLeft);
        written = std::size_t(at - out.data());
        if (rc != std::size_t(-1))
            break;
        // Any error other than a full buffer means bad or cut-short input, and `in` then points at
        // the byte where conversion stopped.
        if (errno != E2BIG) {
            badAt = qsizetype(in - data);
            return std::nullopt;
        }
        out.resize(out.size() * 2);
    }
    return QString::fromUtf8(out.data(), qsizetype(written));
}

QString CodePage::decode(const char* data, qsizetype size) const
{
    qsizetype badAt = 0;
    std::optional<QString> text = tryDecode(data, size, badAt);
    if (!text)
        throw ToolError(
            QStringLiteral("byte 0x%1 is not a character of %2; give the right code page with --encoding")
                .arg(unsigned(static_cast<unsigned char>(data[badAt])), 2, 16, QLatin1Char('0'))
                .arg(m_name));
    return *std::move(text);
}

} // namespace velorin::tools
