// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace velorin::tools {

// Reads a StarDict dictionary (2.4.2 or 3.0.0: `.ifo`, `.idx` or `.idx.gz`, `.dict` or
// `.dict.dz`, and `.syn` when there is one) into a dictionary table file.
class StarDictImporter
{
public:
    struct Report
    {
        long long entries = 0;
        long long synonyms = 0;
        // Parts of a kind that is not text (sounds, pictures, resource lists, ...), by kind.
        std::map<char, long long> skipped;
    };

    // Records in the dictionary's order, each synonym beside the words it sorts among.
    // ToolError naming the file for a missing, malformed or inconsistent part; nothing is
    // left at the target then.
    // Text is UTF-8 unless `encoding` names another; ToolError naming the file, the entry and
    // the offset of a byte that cannot be decoded.
    static Report import(const QString& ifoPath, const QString& tablePath, const QString& headwordField,
                         const QString& translationField, const QString& encoding = {});

    // The tool's report line for a finished import.
    static QString describe(const QString& tablePath, const Report& report);

    // The plain text of one entry part of text kind `type` (m, t, y, l, g, x, h): markup
    // removed, line breaks kept, blocks of HTML on lines of their own.
    static QString plainText(char type, const QByteArray& data);
    static QString plainText(char type, QString text);

    // Whether parts of `type` hold text that plainText reads.
    static bool isText(char type);
};

} // namespace velorin::tools
