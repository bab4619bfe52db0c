// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velorin::tools {

// Reads a Paradox table (`.DB`, with its `.MB` for memo and blob values) through pxlib into a
// new table file, field by field in the file's own order.
class ParadoxImporter
{
public:
    // A secondary index to create: `NAME:FIELD[,FIELD...]`.
    struct Index
    {
        QString name;
        QStringList fields;
    };

    struct Report
    {
        long long records = 0;
        int fields = 0;
        QString codePage;
    };

    // ToolError for a text that is not NAME:FIELD[,FIELD...].
    static Index parseIndex(const QString& text);

    // `encoding` empty: the code page the table's header names. ToolError naming the source
    // for an unreadable, damaged, cut short or encrypted table; nothing is left at the target then.
    // `dictionaryOrder` names a text field to write the records in dictionary order of (see
    // TableWriter::orderAsDictionary); empty keeps the source's order.
    static Report import(const QString& sourcePath, const QString& tablePath, const QString& encoding,
                         const std::vector<Index>& indexes, const QString& dictionaryOrder = QString());
};

} // namespace velorin::tools
