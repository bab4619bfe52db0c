// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DictdImporter.h"

#include "Dictzip.h"
#include "OrderedRows.h"
#include "SourceDecoder.h"
#include "SourceFile.h"
#include "TableWriter.h"
#include "ToolError.h"
#include "runtime/DictionaryOrder.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <string_view>

namespace velorin::tools {

// Reads dictd's base-64 digits, most significant first; at most ten digits give 60 bits, so
// `value` never overflows, and "Bc" gives 1 * 64 + 28 = 92.
bool DictdImporter::decodeNumber(QByteArrayView text, quint64& value)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.isEmpty() || text.size() > 10)
        return false;
    value = 0;
    for (const char c : text) {
        const char* at = std::find(alphabet, alphabet + 64, c);
        // The search covers only the 64 letters, so the string's closing NUL byte is rejected like
        // any other foreign byte.
        if (at == alphabet + 64)
            return false;
        value = value * 64 + quint64(at - alphabet);
    }
    return true;
}

// Removes a repetition of the headword at the start of the entry's first line: for "bank" and
// "bank  /bæŋk/\nriver side\n" the result is "/bæŋk/\nriver side", and a first line of just "bank"
// leaves "river side".
QString DictdImporter::translationOf(const QString& headword, const QString& text)
{
    QString joined;
    QStringView body(text);
    // CR LF is joined only when a CR occurs, so most texts are viewed without a copy.
    if (text.contains(QLatin1Char('\r'))) {
        joined = text;
        joined.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        body = joined;
    }
    body = body.trimmed();
    const qsizetype lineEnd = body.indexOf(QLatin1Char('\n'));
    const QStringView firstLine = lineEnd < 0 ? body : body.left(lineEnd);
    if (firstLine.startsWith(headword) &&
        (firstLine.size() == headword.size() || firstLine.at(headword.size()).isSpace())) {
        const QStringView rest = firstLine.mid(headword.size()).trimmed();
        // The text is trimmed, so what follows the first line ends in a letter, if anything.
        const QStringView others = lineEnd < 0 ? QStringView() : body.mid(lineEnd + 1);
        if (rest.isEmpty())
            return others.trimmed().toString();
        if (others.isEmpty())
            return rest.toString();
        QString result;
        result.reserve(rest.size() + 1 + others.size());
        result.append(rest).append(QLatin1Char('\n')).append(others);
        return result;
    }
    // Equal size means neither the CR LF join nor trimming removed anything, so the input is
    // returned as is, sharing its data.
    return body.size() == text.size() ? text : body.toString();
}

std::vector<DictdImporter::IndexEntry> DictdImporter::readIndex(const SourceFile& index, const Dictzip& dict,
                                                                const SourceDecoder& decoder)
{
    const QByteArray data = index.readAll();
    std::vector<IndexEntry> entries;
    // One entry per newline plus one for a last line without one.
    entries.reserve(std::size_t(data.count('\n')) + 1);
    int lineNumber = 0;
    // A byte-order mark belongs to no headword.
    qsizetype lineStart = SourceDecoder::byteOrderMark(data);
    while (lineStart < data.size()) {
        qsizetype lineEnd = data.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = data.size();
        QByteArrayView line(data.constData() + lineStart, lineEnd - lineStart);
        // The byte offset of the line in the file, used with badAt to point at a failing headword
        // byte.
        const qsizetype at = lineStart;
        lineStart = lineEnd + 1;
        // Counted before the blank-line check, so error messages give the file's own line numbers.
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        // A third tab is optional: a line may carry more fields after the length, which are
        // ignored.
        qsizetype tab3 = tab2 < 0 ? -1 : line.indexOf('\t', tab2 + 1);
        if (tab3 < 0)
            tab3 = line.size();
        quint64 offset = 0;
        quint64 length = 0;
        if (tab2 < 0 || !decodeNumber(line.sliced(tab1 + 1, tab2 - tab1 - 1), offset) ||
            !decodeNumber(line.sliced(tab2 + 1, tab3 - tab2 - 1), length))
            throw ToolError(
                QStringLiteral("%1:%2: not a dictd index line (headword, tab, offset, tab, length)")
                    .arg(index.path())
                    .arg(lineNumber));
        // Each number is below 2^60, so the sum cannot overflow before it is compared with
        // dict.size().
        if (offset + length > dict.size())
            throw ToolError(QStringLiteral("%1:%2: the entry lies beyond the end of %3")
                                .arg(index.path())
                                .arg(lineNumber)
                                .arg(dict.file().path()));
        const QByteArrayView headword = line.first(tab1);
        // Entries whose headword begins with "00database" or "00-database" are skipped.
        if (headword.startsWith("00database") || headword.startsWith("00-database"))
            continue;
        qsizetype badAt = 0;
        std::optional<QString> decoded = decoder.decode(headword, badAt);
        if (!decoded)
            throw ToolError(QStringLiteral("%1:%2: the headword '%3': %4")
                                .arg(index.path(), QString::number(lineNumber), QString::fromUtf8(headword),
                                     decoder.problem(headword[badAt], at + badAt)));
        // Entries stay in index-file order; the line number is kept for later error messages.
        entries.push_back({*std::move(decoded), offset, length, lineNumber});
    }
    return entries;
}

// Widths are raised to at least 1, so an empty source still declares VARCHAR(1).
QString DictdImporter::columnsFor(const QString& headwordField, qsizetype headwordWidth,
                                  const QString& translationField, qsizetype translationWidth)
{
    return QStringLiteral("%1 VARCHAR(%2), %3 VARCHAR(%4)")
        .arg(db::SqliteConnection::quoted(headwordField))
        .arg(std::max<qsizetype>(headwordWidth, 1))
        .arg(db::SqliteConnection::quoted(translationField))
        .arg(std::max<qsizetype>(translationWidth, 1));
}

void DictdImporter::indexHeadwords(TableWriter& writer, const QString& headwordField)
{
    // The engine reads the headwords of a table it only reads from this index, not from
    // the pages that hold the translations.
    writer.exec(QStringLiteral("CREATE INDEX headword ON %1 (%2)")
                    .arg(db::SqliteConnection::quoted(writer.tableName()),
                         db::SqliteConnection::quoted(headwordField)));
}

// Widths are the longest headword and translation in QString units; every entry is inserted in the
// given order, duplicates included, and the count returned is the input's size.
std::size_t DictdImporter::write(const std::vector<Entry>& entries, const QString& tablePath,
                                 const QString& headwordField, const QString& translationField)
{
    qsizetype headwordWidth = 1;
    qsizetype translationWidth = 1;
    for (const Entry& entry : entries) {
        headwordWidth = std::max(headwordWidth, entry.headword.size());
        translationWidth = std::max(translationWidth, entry.translation.size());
    }
    TableWriter writer(tablePath,
                       columnsFor(headwordField, headwordWidth, translationField, translationWidth));
    writer.orderAsDictionary(headwordField);
    auto& insert = writer.insert(db::SqliteConnection::quoted(headwordField) + QLatin1Char(',') +
                                     db::SqliteConnection::quoted(translationField),
                                 2);
    for (const Entry& entry : entries) {
        insert.bindText(1, entry.headword);
        insert.bindText(2, entry.translation);
        writer.insertRow();
    }
    indexHeadwords(writer, headwordField);
    writer.commit(TableWriter::Journal::Delete);
    return entries.size();
}

// Spans hold offset and length instead of pointers because appending may move the buffer;
// string_view comparison orders the keys byte by byte as unsigned values, and stable_sort keeps
// equal keys in index order.
std::vector<std::size_t> DictdImporter::dictionaryOrder(const std::vector<IndexEntry>& entries)
{
    // All the headwords' keys in one buffer: far less memory than a string for each.
    QByteArray keys;
    std::vector<std::pair<qsizetype, qsizetype>> spans(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QByteArray key = DictionaryOrder::key(entries[i].headword);
        spans[i] = {keys.size(), key.size()};
        keys.append(key);
    }
    const auto keyOf = [&](std::size_t i) {
        return std::string_view(keys.constData() + spans[i].first, std::size_t(spans[i].second));
    };
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&keyOf](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); });
    return order;
}

std::size_t DictdImporter::import(const QString& indexPath, const QString& dictPath, const QString& tablePath,
                                  const QString& headwordField, const QString& translationField,
                                  const QString& encoding)
{
    const SourceDecoder decoder(encoding);
    const SourceFile index(indexPath);
    Dictzip dict(dictPath);
    // The target path is checked against both source files before anything is written.
    SourceFile::refuseAsTarget(tablePath, {&index, &dict.file()});
    const std::vector<IndexEntry> entries = readIndex(index, dict, decoder);
    qsizetype headwordWidth = 1;
    for (const IndexEntry& entry : entries)
        headwordWidth = std::max(headwordWidth, entry.headword.size());
    const std::vector<std::size_t> order = dictionaryOrder(entries);
    // placeOf inverts the sort: for order {2, 0, 1} it sets placeOf[2] = 0, placeOf[0] = 1 and
    // placeOf[1] = 2.
    std::vector<std::size_t> placeOf(entries.size());
    for (std::size_t place = 0; place < order.size(); ++place)
        placeOf[order[place]] = place;
    // Entries are read in the text's order, so that each chunk of it inflates once.
    std::vector<std::size_t> byOffset(entries.size());
    for (std::size_t i = 0; i < byOffset.size(); ++i)
        byOffset[i] = i;
    // The stable sort keeps index order among headwords that share an offset, which keeps them
    // adjacent for the reuse below.
    std::stable_sort(byOffset.begin(), byOffset.end(), [&entries](std::size_t a, std::size_t b) {
        return entries[a].offset < entries[b].offset;
    });
    // The translation's width is known only once every entry is read: the table is declared
    // with the headword's, and given the translation's at the end.
    TableWriter writer(tablePath, columnsFor(headwordField, headwordWidth, translationField, 1));
    // The table takes its records fastest one after the other: translations wait for their
    // places in dictionary order.
    OrderedRows translations(QFileInfo(tablePath).absolutePath(), [&] {
        std::vector<qint64> sizes(entries.size());
        for (std::size_t place = 0; place < order.size(); ++place)
            sizes[place] = qint64(entries[order[place]].length);
        return sizes;
    }());
    qsizetype translationWidth = 1;
    QByteArray scratch;
    // Headwords that share a text come one after the other: it is decoded once for them all.
    const IndexEntry* decodedEntry = nullptr;
    QString decoded;
    for (const std::size_t i : byOffset) {
        const IndexEntry& entry = entries[i];
        // The decoded text is reused only when both offset and length match the entry decoded just
        // before.
        if (!decodedEntry || decodedEntry->offset != entry.offset || decodedEntry->length != entry.length) {
            // scratch is one buffer reused for every read, so `text` is valid only until the next
            // read.
            const QByteArrayView text = dict.read(entry.offset, entry.length, scratch);
            qsizetype badAt = 0;
            std::optional<QString> result = decoder.decode(text, badAt);
            if (!result)
                throw ToolError(QStringLiteral("%1: the entry of '%2' (%3:%4): %5")
                                    .arg(dict.file().path(), entry.headword, index.path(),
                                         QString::number(entry.line),
                                         decoder.problem(text[badAt], qint64(entry.offset) + badAt)));
            decoded = *std::move(result);
            decodedEntry = &entry;
        }
        // Each headword strips its own repetition, so headwords that share a text can still get
        // different translations.
        const QString translation = translationOf(entry.headword, decoded);
        translationWidth = std::max(translationWidth, translation.size());
        // Filed under the entry's dictionary place, not its read order; the width counts QString
        // units while the stored bytes are UTF-8.
        translations.add(placeOf[i], translation.toUtf8());
    }
    // Every read is done before verify, and no row has yet been inserted.
    dict.verify();
    // Rowids are given explicitly as place + 1, so they follow dictionary order from 1.
    auto& insert = writer.insert(QStringLiteral("rowid,") + db::SqliteConnection::quoted(headwordField) +
                                     QLatin1Char(',') + db::SqliteConnection::quoted(translationField),
                                 3);
    translations.replay([&](std::size_t place, QByteArrayView text) {
        insert.bindInt64(1, qint64(place) + 1);
        insert.bindText(2, entries[order[place]].headword);
        // An empty translation is stored as an empty text, not as NULL.
        sqlite3_bind_text(insert.statement(), 3, text.isNull() ? "" : text.data(), int(text.size()),
                          SQLITE_STATIC);
        writer.insertRow();
    });
    // The count passed is every index entry, one row per entry.
    writer.markAsDictionary(headwordField, qint64(entries.size()));
    writer.redeclare(columnsFor(headwordField, headwordWidth, translationField, translationWidth));
    // The index is built after all rows are in and before the commit.
    indexHeadwords(writer, headwordField);
    writer.commit(TableWriter::Journal::Delete);
    return entries.size();
}

} // namespace velorin::tools
