// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DictdImporter.h"

#include "Dictzip.h"
#include "TableWriter.h"
#include "ToolError.h"

#include <QFile>
#include <algorithm>

namespace velorin::tools {

bool DictdImporter::decodeNumber(QByteArrayView text, quint64& value)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.isEmpty() || text.size() > 10)
        return false;
    value = 0;
    for (const char c : text) {
        const char* at = std::find(alphabet, alphabet + 64, c);
        if (at == alphabet + 64)
            return false;
        value = value * 64 + quint64(at - alphabet);
    }
    return true;
}

QString DictdImporter::translationOf(const QString& headword, const QString& text)
{
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body = body.trimmed();
    const qsizetype lineEnd = body.indexOf(QLatin1Char('\n'));
    const QString firstLine = lineEnd < 0 ? body : body.left(lineEnd);
    if (firstLine.startsWith(headword) &&
        (firstLine.size() == headword.size() || firstLine.at(headword.size()).isSpace())) {
        const QString rest = firstLine.mid(headword.size()).trimmed();
        const QString others = lineEnd < 0 ? QString() : body.mid(lineEnd + 1);
        body = rest.isEmpty() ? others.trimmed() : (rest + QLatin1Char('\n') + others).trimmed();
    }
    return body;
}

std::vector<DictdImporter::IndexEntry> DictdImporter::readIndex(const QString& indexPath,
                                                                const QString& dictPath, quint64 dictSize)
{
    QFile index(indexPath);
    if (!index.exists())
        throw ToolError(QStringLiteral("%1: no such file").arg(indexPath));
    if (!index.open(QIODevice::ReadOnly))
        throw ToolError(QStringLiteral("%1: cannot be read: %2").arg(indexPath, index.errorString()));
    std::vector<IndexEntry> entries;
    int lineNumber = 0;
    while (!index.atEnd()) {
        QByteArray line = index.readLine();
        ++lineNumber;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('\t');
        quint64 offset = 0;
        quint64 length = 0;
        if (parts.size() < 3 || !decodeNumber(parts[1], offset) || !decodeNumber(parts[2], length))
            throw ToolError(
                QStringLiteral("%1:%2: not a dictd index line (headword, tab, offset, tab, length)")
                    .arg(indexPath)
                    .arg(lineNumber));
        if (offset + length > dictSize)
            throw ToolError(QStringLiteral("%1:%2: the entry lies beyond the end of %3")
                                .arg(indexPath)
                                .arg(lineNumber)
                                .arg(dictPath));
        if (parts[0].startsWith("00database") || parts[0].startsWith("00-database"))
            continue;
        entries.push_back({parts[0], offset, length});
    }
    return entries;
}

std::vector<DictdImporter::Entry> DictdImporter::read(const QString& indexPath, const QString& dictPath)
{
    if (!QFile::exists(indexPath))
        throw ToolError(QStringLiteral("%1: no such file").arg(indexPath));
    Dictzip dict(dictPath);
    std::vector<Entry> entries;
    for (const IndexEntry& entry : readIndex(indexPath, dictPath, dict.size())) {
        const QString headword = QString::fromUtf8(entry.headword);
        entries.push_back(
            {headword, translationOf(headword, QString::fromUtf8(dict.read(entry.offset, entry.length)))});
    }
    return entries;
}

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

std::size_t DictdImporter::import(const QString& indexPath, const QString& dictPath, const QString& tablePath,
                                  const QString& headwordField, const QString& translationField)
{
    if (!QFile::exists(indexPath))
        throw ToolError(QStringLiteral("%1: no such file").arg(indexPath));
    Dictzip dict(dictPath);
    const std::vector<IndexEntry> entries = readIndex(indexPath, dictPath, dict.size());
    dict.verify();
    // Entries are read in the text's order, so that each chunk of it inflates once per pass;
    // the row id keeps the index's order among equal headwords.
    std::vector<std::size_t> byOffset(entries.size());
    for (std::size_t i = 0; i < byOffset.size(); ++i)
        byOffset[i] = i;
    std::stable_sort(byOffset.begin(), byOffset.end(), [&entries](std::size_t a, std::size_t b) {
        return entries[a].offset < entries[b].offset;
    });
    const auto translation = [&](const IndexEntry& entry, const QString& headword) {
        return translationOf(headword, QString::fromUtf8(dict.read(entry.offset, entry.length)));
    };
    qsizetype headwordWidth = 1;
    qsizetype translationWidth = 1;
    for (const std::size_t i : byOffset) {
        const QString headword = QString::fromUtf8(entries[i].headword);
        headwordWidth = std::max(headwordWidth, headword.size());
        translationWidth = std::max(translationWidth, translation(entries[i], headword).size());
    }
    TableWriter writer(tablePath,
                       columnsFor(headwordField, headwordWidth, translationField, translationWidth));
    writer.orderAsDictionary(headwordField);
    auto& insert = writer.insert(QStringLiteral("rowid,") + db::SqliteConnection::quoted(headwordField) +
                                     QLatin1Char(',') + db::SqliteConnection::quoted(translationField),
                                 3);
    for (const std::size_t i : byOffset) {
        const QString headword = QString::fromUtf8(entries[i].headword);
        insert.bindInt64(1, qint64(i) + 1);
        insert.bindText(2, headword);
        insert.bindText(3, translation(entries[i], headword));
        writer.insertRow();
    }
    indexHeadwords(writer, headwordField);
    writer.commit(TableWriter::Journal::Delete);
    return entries.size();
}

} // namespace velorin::tools
