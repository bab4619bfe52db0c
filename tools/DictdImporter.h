// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace velorin::tools {

class TableWriter;

// Reads a dictd dictionary (`.index` and `.dict.dz`) into a dictionary table file.
class DictdImporter
{
public:
    struct Entry
    {
        QString headword;
        QString translation;
    };

    // The entries in the dictionary's order, without the `00database...` entries.
    // ToolError naming the file and line for a missing or malformed input.
    static std::vector<Entry> read(const QString& indexPath, const QString& dictPath);

    // The translation of an entry's text: the text trimmed, and without the headword
    // at the start of its first line (a pronunciation after it stays).
    static QString translationOf(const QString& headword, const QString& text);

    // Writes the entries as a new table: headword and translation VARCHAR(n), each n the
    // longest value of its field, and an index "headword" on the headword. Returns the
    // number of records.
    static std::size_t write(const std::vector<Entry>& entries, const QString& tablePath,
                             const QString& headwordField, const QString& translationField);

    // read() and write() in one, holding no more than the index and one entry at a time:
    // a first pass over the entries finds the field widths, a second writes them.
    static std::size_t import(const QString& indexPath, const QString& dictPath, const QString& tablePath,
                              const QString& headwordField, const QString& translationField);

    // dictd's base64 number; false for a character outside its alphabet or an empty text.
    static bool decodeNumber(QByteArrayView text, quint64& value);

private:
    struct IndexEntry
    {
        QByteArray headword;
        quint64 offset;
        quint64 length;
    };
    // The index's entries in its order, without the `00database...` entries, each checked
    // to lie within a dictionary of dictSize bytes.
    static std::vector<IndexEntry> readIndex(const QString& indexPath, const QString& dictPath,
                                             quint64 dictSize);
    static void indexHeadwords(TableWriter& writer, const QString& headwordField);
    static QString columnsFor(const QString& headwordField, qsizetype headwordWidth,
                              const QString& translationField, qsizetype translationWidth);
};

} // namespace velorin::tools
