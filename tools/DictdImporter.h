// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace velorin::tools {

class Dictzip;
class SourceDecoder;
class SourceFile;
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

    // The translation of an entry's text: the text trimmed, and without the headword
    // at the start of its first line (a pronunciation after it stays).
    static QString translationOf(const QString& headword, const QString& text);

    // Writes the entries as a new table: headword and translation VARCHAR(n), each n the
    // longest value of its field, and an index "headword" on the headword. Returns the
    // number of records.
    static std::size_t write(const std::vector<Entry>& entries, const QString& tablePath,
                             const QString& headwordField, const QString& translationField);

    // Reads the dictionary's entries, without its `00database...` entries, into a new table as
    // write() lays it out, in dictionary order and marked so. Holds the index and one entry at a
    // time, and inflates and decodes each entry once. Text is UTF-8 unless `encoding` names
    // another. ToolError naming the file, and the entry where there is one, for a missing,
    // malformed or undecodable input, or for a table that would replace one of them.
    static std::size_t import(const QString& indexPath, const QString& dictPath, const QString& tablePath,
                              const QString& headwordField, const QString& translationField,
                              const QString& encoding = {});

    // dictd's base64 number; false for a character outside its alphabet or an empty text.
    static bool decodeNumber(QByteArrayView text, quint64& value);

private:
    struct IndexEntry
    {
        QString headword;
        quint64 offset;
        quint64 length;
        int line;
    };
    // The index's entries in its order, without the `00database...` entries, each checked
    // to lie within the dictionary's text.
    static std::vector<IndexEntry> readIndex(const SourceFile& index, const Dictzip& dict,
                                             const SourceDecoder& decoder);
    // The entries' numbers in dictionary order (DictionaryOrder), equal headwords in the
    // index's order.
    static std::vector<std::size_t> dictionaryOrder(const std::vector<IndexEntry>& entries);
    static void indexHeadwords(TableWriter& writer, const QString& headwordField);
    static QString columnsFor(const QString& headwordField, qsizetype headwordWidth,
                              const QString& translationField, qsizetype translationWidth);
};

} // namespace velorin::tools
