// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velorin::tools {

// Decodes single-byte text of one code page (through iconv) into Unicode.
class CodePage
{
public:
    // `name` is a code page number ("1254", "CP850") or any encoding name iconv knows
    // ("ISO-8859-9"); ToolError when iconv knows no such encoding.
    explicit CodePage(const QString& name);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    const QString& name() const { return m_name; }
    // ToolError naming the code page for bytes it cannot decode.
    QString decode(const char* data, qsizetype size) const;
    // The text, or nothing with `badAt` set to the offset of the first byte that is no
    // character of this code page (or begins one that the data cuts short).
    std::optional<QString> tryDecode(const char* data, qsizetype size, qsizetype& badAt) const;

private:
    QString m_name;
    void* m_converter = nullptr;
};

} // namespace velorin::tools
