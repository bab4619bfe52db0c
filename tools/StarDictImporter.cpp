// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "StarDictImporter.h"

#include "Dictzip.h"
#include "TableWriter.h"
#include "ToolError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <vector>

namespace velorin::tools {

namespace {

quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

quint64 be64(const char* p)
{
    return (quint64(be32(p)) << 32) | be32(p + 4);
}

[[noreturn]] void fail(const QString& path, const QString& what)
{
    throw ToolError(QStringLiteral("%1: %2").arg(path, what));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        fail(path, QStringLiteral("no such file"));
    if (!file.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    QByteArray data = file.readAll();
    if (data.size() != file.size())
        fail(path, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    return data;
}

// The first of `base` + each ending that exists, or empty.
QString firstExisting(const QString& base, std::initializer_list<const char*> endings)
{
    for (const char* ending : endings)
        if (QFileInfo::exists(base + QLatin1String(ending)))
            return base + QLatin1String(ending);
    return {};
}

struct Ifo
{
    QString version;
    long long wordCount = -1;
    long long synWordCount = -1;
    long long idxFileSize = -1;
    int offsetBits = 32;
    QByteArray sameTypeSequence;
};

Ifo readIfo(const QString& path)
{
    const QByteArray text = readFile(path);
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.isEmpty() || lines.front() != "StarDict's dict ifo file")
        fail(path,
             QStringLiteral("not a StarDict .ifo file (its first line is not \"StarDict's dict ifo file\")"));
    Ifo ifo;
    const auto number = [&](const QByteArray& key, const QByteArray& value) {
        bool ok = false;
        const long long n = value.trimmed().toLongLong(&ok);
        if (!ok || n < 0)
            fail(path, QStringLiteral("%1 is not a count: '%2'")
                           .arg(QString::fromUtf8(key), QString::fromUtf8(value)));
        return n;
    };
    QByteArray offsetBits;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1);
        if (key == "version")
            ifo.version = QString::fromUtf8(value.trimmed());
        else if (key == "wordcount")
            ifo.wordCount = number(key, value);
        else if (key == "synwordcount")
            ifo.synWordCount = number(key, value);
        else if (key == "idxfilesize")
            ifo.idxFileSize = number(key, value);
        else if (key == "idxoffsetbits")
            offsetBits = value.trimmed();
        else if (key == "sametypesequence")
            ifo.sameTypeSequence = value.trimmed();
    }
    if (ifo.version != QLatin1String("2.4.2") && ifo.version != QLatin1String("3.0.0"))
        fail(path, QStringLiteral("StarDict version '%1' is neither 2.4.2 nor 3.0.0").arg(ifo.version));
    if (ifo.wordCount < 0)
        fail(path, QStringLiteral("the key wordcount is missing"));
    if (ifo.idxFileSize < 0)
        fail(path, QStringLiteral("the key idxfilesize is missing"));
    if (!offsetBits.isEmpty()) {
        if (offsetBits != "32" && offsetBits != "64")
            fail(path,
                 QStringLiteral("idxoffsetbits is '%1', not 32 or 64").arg(QString::fromUtf8(offsetBits)));
        if (offsetBits == "64" && ifo.version != QLatin1String("3.0.0"))
            fail(path, QStringLiteral("64-bit offsets need version 3.0.0"));
        ifo.offsetBits = offsetBits.toInt();
    }
    return ifo;
}

struct Word
{
    QByteArray text;
    quint64 offset = 0;
    quint32 size = 0;
};

// StarDict sorts by ASCII letters without case first, then by bytes.
int stardictCompare(const QByteArray& a, const QByteArray& b)
{
    const int folded = qstricmp(a.constData(), b.constData());
    if (folded != 0)
        return folded;
    return std::strcmp(a.constData(), b.constData());
}

class Entries
{
public:
    Entries(const QString& dictPath, const QByteArray& sameTypeSequence)
        : m_path(dictPath), m_sequence(sameTypeSequence)
    {
        if (dictPath.endsWith(QLatin1String(".dz"))) {
            m_data = Dictzip::readAll(dictPath);
        } else {
            m_file.setFileName(dictPath);
            if (!m_file.open(QIODevice::ReadOnly))
                fail(dictPath, QStringLiteral("cannot be read: %1").arg(m_file.errorString()));
            m_mapped = m_file.map(0, m_file.size());
            if (!m_mapped && m_file.size() > 0)
                fail(dictPath, QStringLiteral("cannot be read: %1").arg(m_file.errorString()));
            m_data = QByteArray::fromRawData(reinterpret_cast<const char*>(m_mapped), m_file.size());
        }
    }
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;

    qint64 size() const { return m_data.size(); }

    // The translation of one entry: its text parts, one after the other.
    QString translation(const Word& word, std::map<char, long long>& skipped) const
    {
        const char* data = m_data.constData() + word.offset;
        const qsizetype size = qsizetype(word.size);
        qsizetype at = 0;
        QStringList parts;
        const auto part = [&](char type, bool last) {
            QByteArray content;
            const bool text = type >= 'a' && type <= 'z';
            if (last) {
                content = QByteArray(data + at, size - at);
                at = size;
            } else if (text) {
                const void* end = std::memchr(data + at, 0, std::size_t(size - at));
                if (!end)
                    bad(word, QStringLiteral("a text part has no end"));
                const qsizetype length = static_cast<const char*>(end) - (data + at);
                content = QByteArray(data + at, length);
                at += length + 1;
            } else {
                if (size - at < 4)
                    bad(word, QStringLiteral("a part's size is cut short"));
                const quint32 length = be32(data + at);
                at += 4;
                if (length > quint64(size - at))
                    bad(word, QStringLiteral("a part of %1 bytes runs past the entry's end").arg(length));
                content = QByteArray(data + at, qsizetype(length));
                at += qsizetype(length);
            }
            if (StarDictImporter::isText(type))
                parts << StarDictImporter::plainText(type, content);
            else
                ++skipped[type];
        };
        if (!m_sequence.isEmpty()) {
            for (qsizetype i = 0; i < m_sequence.size(); ++i)
                part(m_sequence[i], i + 1 == m_sequence.size());
        } else {
            while (at < size) {
                const char type = data[at++];
                // Without a fixed sequence a text part ends at its zero byte, or at the entry's end.
                const bool text = type >= 'a' && type <= 'z';
                part(type, text && !std::memchr(data + at, 0, std::size_t(size - at)));
            }
        }
        parts.removeAll(QString());
        return parts.join(QLatin1Char('\n'));
    }

private:
    [[noreturn]] void bad(const Word& word, const QString& what) const
    {
        fail(m_path, QStringLiteral("the entry of '%1' at %2: %3")
                         .arg(QString::fromUtf8(word.text))
                         .arg(word.offset)
                         .arg(what));
    }

    QString m_path;
    QByteArray m_sequence;
    QFile m_file;
    uchar* m_mapped = nullptr;
    QByteArray m_data;
};

QString quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QByteArray readMaybeCompressed(const QString& path)
{
    return path.endsWith(QLatin1String(".gz")) ? Dictzip::readAll(path) : readFile(path);
}

} // namespace

bool StarDictImporter::isText(char type)
{
    return std::strchr("mtylgxh", type) != nullptr && type != 0;
}

QString StarDictImporter::plainText(char type, const QByteArray& data)
{
    QString text = QString::fromUtf8(data);
    if (type == 'l') {
        // Text in the dictionary maker's own encoding: UTF-8 where it is valid, else Latin-1.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8(data);
        text = utf8.hasError() ? QString::fromLatin1(data) : decoded;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (type == 'g' || type == 'x' || type == 'h') {
        if (type == 'h')
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"),
                                                  QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression blockEnd(
            QStringLiteral("</(p|div|li|tr|h[1-6]|blockquote|ar|def)\\s*>"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        // Style sheets and scripts are not part of the text.
        static const QRegularExpression hidden(QStringLiteral("<(style|script)\\b[^>]*>.*?</\\1\\s*>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
        text.remove(hidden);
        text.replace(lineBreak, QStringLiteral("\n"));
        text.replace(blockEnd, QStringLiteral("\n"));
        text.remove(tag);
        static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
        QString decoded;
        qsizetype last = 0;
        auto it = entity.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            decoded += QStringView(text).mid(last, match.capturedStart() - last);
            const QString name = match.captured(1);
            QString replacement = match.captured(0);
            if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X"))) {
                bool ok = false;
                const uint code = name.mid(2).toUInt(&ok, 16);
                if (ok && code > 0 && code <= 0x10ffff)
                    replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            } else if (name.startsWith(QLatin1Char('#'))) {
                bool ok = false;
                const uint code = name.mid(1).toUInt(&ok);
                if (ok && code > 0 && code <= 0x10ffff)
                    replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            } else if (name == QLatin1String("lt")) {
                replacement = QStringLiteral("<");
            } else if (name == QLatin1String("gt")) {
                replacement = QStringLiteral(">");
            } else if (name == QLatin1String("amp")) {
                replacement = QStringLiteral("&");
            } else if (name == QLatin1String("quot")) {
                replacement = QStringLiteral("\"");
            } else if (name == QLatin1String("apos")) {
                replacement = QStringLiteral("'");
            } else if (name == QLatin1String("nbsp")) {
                replacement = QString(QChar(0xa0));
            }
            decoded += replacement;
            last = match.capturedEnd();
        }
        decoded += QStringView(text).mid(last);
        text = decoded;
    }
    // Lines keep their breaks; blanks at their ends and empty lines at the ends go.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (type == 'h')
            line = line.simplified();
        else
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
    }
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    // Markup often indents the first line; the translation starts at its first letter.
    if (!lines.isEmpty()) {
        QString& first = lines.front();
        qsizetype at = 0;
        while (at < first.size() && first.at(at).isSpace())
            ++at;
        first.remove(0, at);
    }
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

StarDictImporter::Report StarDictImporter::import(const QString& ifoPath, const QString& tablePath,
                                                  const QString& headwordField,
                                                  const QString& translationField)
{
    const Ifo ifo = readIfo(ifoPath);
    QString base = ifoPath;
    if (base.endsWith(QLatin1String(".ifo")))
        base.chop(4);
    const QString idxPath = firstExisting(base, {".idx", ".idx.gz"});
    if (idxPath.isEmpty())
        fail(base + QStringLiteral(".idx"), QStringLiteral("no such file (nor .idx.gz)"));
    const QString dictPath = firstExisting(base, {".dict", ".dict.dz"});
    if (dictPath.isEmpty())
        fail(base + QStringLiteral(".dict"), QStringLiteral("no such file (nor .dict.dz)"));
    const QString synPath = firstExisting(base, {".syn"});

    const QByteArray idx = readMaybeCompressed(idxPath);
    if (idx.size() != ifo.idxFileSize)
        fail(idxPath, QStringLiteral("it holds %1 bytes, but the .ifo's idxfilesize says %2")
                          .arg(idx.size())
                          .arg(ifo.idxFileSize));
    const Entries entries(dictPath, ifo.sameTypeSequence);

    std::vector<Word> words;
    const int offsetBytes = ifo.offsetBits / 8;
    for (qsizetype at = 0; at < idx.size();) {
        const void* end = std::memchr(idx.constData() + at, 0, std::size_t(idx.size() - at));
        if (!end || static_cast<const char*>(end) + 1 + offsetBytes + 4 > idx.constData() + idx.size())
            fail(idxPath, QStringLiteral("entry %1 is cut short").arg(words.size() + 1));
        Word word;
        word.text = QByteArray(idx.constData() + at, static_cast<const char*>(end) - (idx.constData() + at));
        const char* numbers = static_cast<const char*>(end) + 1;
        word.offset = offsetBytes == 8 ? be64(numbers) : be32(numbers);
        word.size = be32(numbers + offsetBytes);
        if (word.offset > quint64(entries.size()) || word.size > quint64(entries.size()) - word.offset)
            fail(idxPath, QStringLiteral("the entry of '%1' lies beyond the end of %2")
                              .arg(QString::fromUtf8(word.text), dictPath));
        words.push_back(word);
        at = numbers + offsetBytes + 4 - idx.constData();
    }
    if (qint64(words.size()) != ifo.wordCount)
        fail(ifoPath, QStringLiteral("wordcount says %1 words, but %2 holds %3")
                          .arg(ifo.wordCount)
                          .arg(idxPath)
                          .arg(words.size()));

    // Synonyms: a word and the number of the .idx entry it stands for.
    std::vector<std::pair<QByteArray, quint32>> synonyms;
    if (!synPath.isEmpty()) {
        const QByteArray syn = readFile(synPath);
        for (qsizetype at = 0; at < syn.size();) {
            const void* end = std::memchr(syn.constData() + at, 0, std::size_t(syn.size() - at));
            if (!end || static_cast<const char*>(end) + 5 > syn.constData() + syn.size())
                fail(synPath, QStringLiteral("entry %1 is cut short").arg(synonyms.size() + 1));
            const QByteArray text(syn.constData() + at,
                                  static_cast<const char*>(end) - (syn.constData() + at));
            const quint32 target = be32(static_cast<const char*>(end) + 1);
            if (target >= words.size())
                fail(synPath, QStringLiteral("the synonym '%1' points at entry %2 of %3")
                                  .arg(QString::fromUtf8(text))
                                  .arg(target)
                                  .arg(words.size()));
            synonyms.emplace_back(text, target);
            at = static_cast<const char*>(end) + 5 - syn.constData();
        }
        if (ifo.synWordCount >= 0 && qint64(synonyms.size()) != ifo.synWordCount)
            fail(ifoPath, QStringLiteral("synwordcount says %1 synonyms, but %2 holds %3")
                              .arg(ifo.synWordCount)
                              .arg(synPath)
                              .arg(synonyms.size()));
    } else if (ifo.synWordCount > 0) {
        fail(base + QStringLiteral(".syn"),
             QStringLiteral("no such file, though the .ifo counts %1 synonyms").arg(ifo.synWordCount));
    }

    // Both lists are sorted the same way: merged, a synonym sits among the words it sorts with.
    // A record is the number of a word, or of a synonym counted past the words.
    std::vector<std::size_t> order;
    order.reserve(words.size() + synonyms.size());
    std::size_t s = 0;
    for (std::size_t w = 0; w <= words.size(); ++w) {
        while (s < synonyms.size() &&
               (w == words.size() || stardictCompare(synonyms[s].first, words[w].text) < 0))
            order.push_back(words.size() + s++);
        if (w < words.size())
            order.push_back(w);
    }

    // Translations are made twice, to size the fields and to write them, rather than held:
    // a large dictionary's text would not fit in memory twice over.
    Report report;
    qsizetype headwordWidth = 1;
    qsizetype translationWidth = 1;
    for (const Word& word : words) {
        headwordWidth = std::max(headwordWidth, QString::fromUtf8(word.text).size());
        translationWidth = std::max(translationWidth, entries.translation(word, report.skipped).size());
    }
    for (const auto& synonym : synonyms)
        headwordWidth = std::max(headwordWidth, QString::fromUtf8(synonym.first).size());

    TableWriter writer(tablePath, QStringLiteral("%1 VARCHAR(%2), %3 VARCHAR(%4)")
                                      .arg(quoted(headwordField))
                                      .arg(headwordWidth)
                                      .arg(quoted(translationField))
                                      .arg(translationWidth));
    writer.orderAsDictionary(headwordField);
    auto& insert = writer.insert(quoted(headwordField) + QLatin1Char(',') + quoted(translationField), 2);
    std::map<char, long long> skippedAgain;
    for (const std::size_t record : order) {
        const bool synonym = record >= words.size();
        const std::size_t word = synonym ? synonyms[record - words.size()].second : record;
        insert.bindText(
            1, QString::fromUtf8(synonym ? synonyms[record - words.size()].first : words[word].text));
        insert.bindText(2, entries.translation(words[word], skippedAgain));
        writer.insertRow();
    }
    writer.commit(TableWriter::Journal::Delete);
    report.entries = qint64(words.size());
    report.synonyms = qint64(synonyms.size());
    return report;
}

QString StarDictImporter::describe(const QString& tablePath, const Report& report)
{
    QString text = QStringLiteral("%1: %2 words (wordcount), %3 synonyms (synwordcount), %4 records")
                       .arg(tablePath)
                       .arg(report.entries)
                       .arg(report.synonyms)
                       .arg(report.entries + report.synonyms);
    if (!report.skipped.empty()) {
        QStringList kinds;
        for (const auto& [type, count] : report.skipped)
            kinds << QStringLiteral("%1 of kind '%2'").arg(count).arg(QLatin1Char(type));
        text += QStringLiteral("; parts skipped as not text: ") + kinds.join(QStringLiteral(", "));
    }
    return text + QLatin1Char('\n');
}

} // namespace velorin::tools
