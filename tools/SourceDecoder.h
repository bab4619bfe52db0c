// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "CodePage.h"

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

namespace velorin::tools {

// Decodes the text of a dictionary's files: UTF-8, as the formats prescribe. Where the user
// names another encoding, a piece of text (a headword, an entry's text) that is not UTF-8 is
// decoded from that one: dictionaries in an old code page are read, and so are those that
// are UTF-8 but for a few entries, which a code page alone would garble.
class SourceDecoder
{
public:
    // `encoding` empty: UTF-8 alone. ToolError for an encoding iconv does not know.
    explicit SourceDecoder(const QString& encoding);
    ~SourceDecoder();
    SourceDecoder(const SourceDecoder&) = delete;
    SourceDecoder& operator=(const SourceDecoder&) = delete;

    // The text, or nothing with `badAt` set to the offset of the first byte that cannot be
    // decoded.
    std::optional<QString> decode(QByteArrayView bytes, qsizetype& badAt) const;

    // What is wrong with `byte`, found at `offset` in its file, and what to do about it.
    QString problem(char byte, qint64 offset) const;

    // Where `bytes` begin with a UTF-8 byte-order mark, the offset after it, else 0.
    static qsizetype byteOrderMark(QByteArrayView bytes);

    // The offset of the first byte that breaks UTF-8, or -1 when there is none.
    static qsizetype invalidUtf8At(QByteArrayView bytes);

private:
    std::unique_ptr<CodePage> m_codePage;
};

} // namespace velorin::tools
