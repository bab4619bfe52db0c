// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "StarDictImporter.h"

#include "Dictzip.h"
#include "SourceDecoder.h"
#include "SourceFile.h"
#include "TableWriter.h"
#include "ToolError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace velorin::tools {

namespace {

// Reads four bytes as an unsigned big-endian number: bytes 00 00 01 02 give 258. Going through
// unsigned char keeps bytes above 0x7f from being sign-extended.
quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

quint64 be64(const char* p)
{
    // The first four bytes are the high half: 00 00 00 01 00 00 00 02 gives 2^32 + 2.
    return (quint64(be32(p)) << 32) | be32(p + 4);
}

[[noreturn]] void fail(const QString& path, const QString& what)
{
    // Every error here names the file it concerns; being [[noreturn]], callers need no else after
    // a check.
    throw ToolError(QStringLiteral("%1: %2").arg(path, what));
}

// An .ifo file holds a few lines of keys; anything much larger is not one.
constexpr qint64 kMaxIfoSize = 1 << 20;

// The first of `base` + each ending that exists, or empty.
QString firstExisting(const QString& base, std::initializer_list<const char*> endings)
{
    // Endings are tried in the order given, so with both words.idx and words.idx.gz present the
    // uncompressed one is used.
    for (const char* ending : endings)
        if (QFileInfo::exists(base + QLatin1String(ending)))
            return base + QLatin1String(ending);
    return {};
}

struct Ifo
{
    QString version;
    // A count of -1 means its key was absent; offsetBits stays 32 when the .ifo has no
    // idxoffsetbits.
    long long wordCount = -1;
    long long synWordCount = -1;
    long long idxFileSize = -1;
    int offsetBits = 32;
    QByteArray sameTypeSequence;
};

Ifo readIfo(const SourceFile& file)
{
    const QString& path = file.path();
    // The size is checked before readAll, so a huge file is refused without reading it.
    if (file.size() > kMaxIfoSize)
        fail(path, QStringLiteral("%1 bytes, too large for an .ifo file").arg(file.size()));
    QByteArray text = file.readAll();
    // A leading byte-order mark is dropped so the first line can match the magic line exactly.
    text.remove(0, SourceDecoder::byteOrderMark(text));
    QList<QByteArray> lines = text.split('\n');
    // Lines ending in CR LF lose the CR, so files with either line ending are read the same.
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.isEmpty() || lines.front() != "StarDict's dict ifo file")
        fail(path,
             QStringLiteral("not a StarDict .ifo file (its first line is not \"StarDict's dict ifo file\")"));
    Ifo ifo;
    const auto number = [&](const QByteArray& key, const QByteArray& value) {
        // A count must parse whole as a non-negative integer once trimmed: " 12 " gives 12, while
        // "-1", "12a" or "" fail.
        bool ok = false;
        const long long n = value.trimmed().toLongLong(&ok);
        if (!ok || n < 0)
            fail(path, QStringLiteral("%1 is not a count: '%2'")
                           .arg(QString::fromUtf8(key), QString::fromUtf8(value)));
        return n;
    };
    QByteArray offsetBits;
    for (const QByteArray& line : lines.mid(1)) {
        // Lines without '=', or with '=' first, are skipped; unknown keys are ignored, and a key
        // given twice keeps its last value.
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
    // version is required: absent, it stays empty and fails here.
    if (ifo.version != QLatin1String("2.4.2") && ifo.version != QLatin1String("3.0.0"))
        fail(path, QStringLiteral("StarDict version '%1' is neither 2.4.2 nor 3.0.0").arg(ifo.version));
    if (ifo.wordCount < 0)
        fail(path, QStringLiteral("the key wordcount is missing"));
    if (ifo.idxFileSize < 0)
        fail(path, QStringLiteral("the key idxfilesize is missing"));
    // When idxoffsetbits is absent the default of 32 stands; 64 is accepted only with version
    // 3.0.0.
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
    // text keeps the raw bytes so the merge can compare them as StarDict sorts them; offset and
    // size locate the entry in the .dict content.
    QByteArray text;
    QString headword;
    quint64 offset = 0;
    quint32 size = 0;
};

// StarDict sorts by ASCII letters without case first, then by bytes.
int stardictCompare(const QByteArray& a, const QByteArray& b)
{
    // qstricmp folds ASCII case only, so "Apple" and "apple" tie here; strcmp then puts "Apple"
    // first, as 'A' (0x41) is below 'a' (0x61).
    const int folded = qstricmp(a.constData(), b.constData());
    if (folded != 0)
        return folded;
    return std::strcmp(a.constData(), b.constData());
}

// A part of the dictionary that may be compressed (.idx.gz, .dict.dz) or not.
class Source
{
public:
    explicit Source(const QString& path)
    {
        // The ending decides the reader: .gz or .dz goes through Dictzip, anything else is read
        // plain. Exactly one of the two pointers is set.
        if (path.endsWith(QLatin1String(".gz")) || path.endsWith(QLatin1String(".dz")))
            m_zipped = std::make_unique<Dictzip>(path);
        else
            m_plain = std::make_unique<SourceFile>(path);
    }

    // Both branches give the underlying SourceFile, which is what refuseAsTarget compares.
    const SourceFile& file() const { return m_zipped ? m_zipped->file() : *m_plain; }
    const QString& path() const { return file().path(); }
    // The size of the (uncompressed) content as the file gives it.
    quint64 size() const { return m_zipped ? m_zipped->size() : quint64(m_plain->size()); }

    // The whole content, held by this object.
    QByteArrayView content()
    {
        // A plain file is mapped, and the view lives as long as its SourceFile. Compressed content
        // is read once into m_text and kept, so the view returned stays valid while this Source
        // lives.
        if (m_plain)
            return m_plain->map();
        if (!m_read) {
            m_text = m_zipped->readAll();
            m_read = true;
        }
        return m_text;
    }

private:
    std::unique_ptr<SourceFile> m_plain;
    std::unique_ptr<Dictzip> m_zipped;
    QByteArray m_text;
    bool m_read = false;
};

// Holds only a view of the .dict content and a reference to the decoder, so both must outlive it.
class Entries
{
public:
    Entries(const QString& dictPath, QByteArrayView data, const QByteArray& sameTypeSequence,
            const SourceDecoder& decoder)
        : m_path(dictPath), m_data(data), m_sequence(sameTypeSequence), m_decoder(decoder)
    {
    }

    qint64 size() const { return m_data.size(); }

    // The translation of one entry: its text parts, one after the other.
    QString translation(const Word& word, std::map<char, long long>& skipped) const
    {
        // import has already checked offset + size against the content's size, so every read below
        // stays inside the entry.
        const char* data = m_data.data() + word.offset;
        const qsizetype size = qsizetype(word.size);
        qsizetype at = 0;
        QStringList parts;
        // Reads one part at `at` and moves `at` past it. A lowercase type ends at a zero byte, any
        // other type starts with a 4-byte big-endian length, and a last part takes the rest of the
        // entry with neither.
        const auto part = [&](char type, bool last) {
            QByteArrayView content;
            const qsizetype start = at;
            const bool text = type >= 'a' && type <= 'z';
            if (last) {
                content = QByteArrayView(data + at, size - at);
                at = size;
            } else if (text) {
                // A text part that is not last must have its zero byte within the entry.
                const void* end = std::memchr(data + at, 0, std::size_t(size - at));
                if (!end)
                    bad(word, QStringLiteral("a text part has no end"));
                const qsizetype length = static_cast<const char*>(end) - (data + at);
                content = QByteArrayView(data + at, length);
                at += length + 1;
            } else {
                // A length field needs four bytes of the entry left.
                if (size - at < 4)
                    bad(word, QStringLiteral("a part's size is cut short"));
                const quint32 length = be32(data + at);
                at += 4;
                // Compared as 64-bit against the bytes left, so a huge length cannot wrap: in a
                // 10-byte entry, after a length field at 0, 6 bytes remain and a length of 7
                // fails.
                if (length > quint64(size - at))
                    bad(word, QStringLiteral("a part of %1 bytes runs past the entry's end").arg(length));
                content = QByteArrayView(data + at, qsizetype(length));
                at += qsizetype(length);
            }
            // Non-text parts have still been stepped over above, so later parts are found; they
            // are only counted by type.
            if (!StarDictImporter::isText(type)) {
                ++skipped[type];
                return;
            }
            // 'l' text has its own UTF-8-or-Latin-1 rule, not the user's encoding.
            if (type == 'l') {
                parts << StarDictImporter::plainText(type, content.toByteArray());
                return;
            }
            qsizetype badAt = 0;
            std::optional<QString> decoded = m_decoder.decode(content, badAt);
            // The reported offset is within the .dict content: an entry at 1000 whose part starts
            // at 5 and fails at its byte 3 gives 1008.
            if (!decoded)
                bad(word, m_decoder.problem(content[badAt], qint64(word.offset) + start + badAt));
            parts << StarDictImporter::plainText(type, *std::move(decoded));
        };
        // With a sametypesequence the types are not stored: each character of it gives one part,
        // and the last takes the rest of the entry.
        if (!m_sequence.isEmpty()) {
            for (qsizetype i = 0; i < m_sequence.size(); ++i)
                part(m_sequence[i], i + 1 == m_sequence.size());
        } else {
            // Without one, each part starts with its type byte.
            while (at < size) {
                const char type = data[at++];
                // Without a fixed sequence a text part ends at its zero byte, or at the entry's end.
                const bool text = type >= 'a' && type <= 'z';
                // A text part with no zero byte left is the entry's last and takes the rest; a
                // non-text part is always read by its length field.
                part(type, text && !std::memchr(data + at, 0, std::size_t(size - at)));
            }
        }
        // Empty parts are dropped so they leave no empty lines between the others.
        parts.removeAll(QString());
        return parts.join(QLatin1Char('\n'));
    }

private:
    [[noreturn]] void bad(const Word& word, const QString& what) const
    {
        fail(m_path, QStringLiteral("the entry of '%1' at %2: %3")
                         .arg(word.headword, QString::number(word.offset), what));
    }

    QString m_path;
    QByteArrayView m_data;
    QByteArray m_sequence;
    const SourceDecoder& m_decoder;
};

// Quotes an SQL identifier, doubling any quote inside: my"col becomes "my""col".
QString quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Marks where a block of markup starts or ends until the line breaks are settled.
constexpr QChar kBlockBoundary(0x2029);

// Each run of block boundaries, with the blanks around them, becomes one line break; none at
// the start or the end of the text, nor where a line break is already there.
QString joinBlocks(const QString& text)
{
    // Text without a boundary is returned as it is.
    if (!text.contains(kBlockBoundary))
        return text;
    QString out;
    out.reserve(text.size());
    bool boundary = false;
    for (const QChar c : text) {
        if (c == kBlockBoundary) {
            // Blanks before a boundary are dropped, but never a line break.
            while (!out.isEmpty() && out.back().isSpace() && out.back() != QLatin1Char('\n'))
                out.chop(1);
            boundary = true;
            continue;
        }
        if (boundary) {
            if (c.isSpace() && c != QLatin1Char('\n'))
                continue;
            boundary = false;
            if (!out.isEmpty() && out.back() != QLatin1Char('\n') && c != QLatin1Char('\n'))
                out += QLatin1Char('\n');
        }
        out += c;
    }
    return out;
}

} // namespace

bool StarDictImporter::isText(char type)
{
    // strchr also finds the string's terminating zero, so a type of 0 is excluded by hand.
    return std::strchr("mtylgxh", type) != nullptr && type != 0;
}

QString StarDictImporter::plainText(char type, const QByteArray& data)
{
    // 'l' bytes are decoded as UTF-8, and the whole part as Latin-1 if any byte fails; the QString
    // overload then does the rest.
    if (type == 'l') {
        // Text in the dictionary maker's own encoding: UTF-8 where it is valid, else Latin-1.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8(data);
        return plainText(type, utf8.hasError() ? QString::fromLatin1(data) : decoded);
    }
    return plainText(type, QString::fromUtf8(data));
}

QString StarDictImporter::plainText(char type, QString text)
{
    // CR LF is made LF first, so the line handling below sees one kind of break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only the markup types g, x and h are stripped of tags and entities; other types get just the
    // line handling below.
    if (type == 'g' || type == 'x' || type == 'h') {
        // Line breaks in 'h' source carry no meaning and become spaces, so only the markup's own
        // breaks remain.
        if (type == 'h')
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        static const QRegularExpression lineBreak(QStringLiteral("<br\\b[^>]*>"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // The start and the end of a block each mark where a line ends, but never add an
        // empty line: blocks nest and follow one another.
        static const QRegularExpression block(
            QStringLiteral("</?(p|div|li|ul|ol|dl|dt|dd|tr|table|h[1-6]|blockquote|pre|hr|ar|def)\\b[^>]*>"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        // Style sheets and scripts are not part of the text.
        static const QRegularExpression hidden(QStringLiteral("<(style|script)\\b[^>]*>.*?</\\1\\s*>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
        // Order matters: hidden elements go before tags are removed, or their content would stay
        // as text; br and block tags become markers before the general tag removal would drop
        // them.
        text.remove(hidden);
        text.replace(lineBreak, QStringLiteral("\n"));
        text.replace(block, QString(kBlockBoundary));
        text.remove(tag);
        // Entities are decoded after tags are removed, so "&lt;b&gt;" stays as the text "<b>"
        // instead of being stripped as a tag.
        static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z]+);"));
        QString decoded;
        qsizetype last = 0;
        auto it = entity.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            // Copies the text between the previous match and this one.
            decoded += QStringView(text).mid(last, match.capturedStart() - last);
            const QString name = match.captured(1);
            // The match itself is the default, so named entities not listed below, and numbers
            // that are zero or beyond 0x10ffff, stay as written.
            QString replacement = match.captured(0);
            if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X"))) {
                bool ok = false;
                // "#x41" gives the digits "41" read in base 16: 0x41, which is 'A'.
                const uint code = name.mid(2).toUInt(&ok, 16);
                if (ok && code > 0 && code <= 0x10ffff)
                    replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            } else if (name.startsWith(QLatin1Char('#'))) {
                bool ok = false;
                // "#65" is read in base 10, which is also 'A'.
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
        // Blocks are joined after entities are decoded, so a no-break space from &nbsp; beside a
        // block boundary is dropped with the other blanks.
        text = joinBlocks(decoded);
    }
    // Lines keep their breaks; blanks at their ends and empty lines at the ends go.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // For 'h', simplified also collapses each run of blanks inside a line to one space; other
        // types only lose blanks at a line's end.
        if (type == 'h')
            line = line.simplified();
        else
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
    }
    // Leading lines of blanks alone are dropped.
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    // Markup often indents the first line; the translation starts at its first letter.
    if (!lines.isEmpty()) {
        QString& first = lines.front();
        qsizetype at = 0;
        while (at < first.size() && first.at(at).isSpace())
            ++at;
        // Only the first line loses its leading blanks; later lines keep their indentation.
        first.remove(0, at);
    }
    // Blanks at the lines' ends are already gone, so this drops trailing lines that were blank.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

StarDictImporter::Report StarDictImporter::import(const QString& ifoPath, const QString& tablePath,
                                                  const QString& headwordField,
                                                  const QString& translationField, const QString& encoding)
{
    // The decoder is built first, so an encoding iconv does not know fails before any file is
    // opened.
    const SourceDecoder decoder(encoding);
    const SourceFile ifoFile(ifoPath);
    const Ifo ifo = readIfo(ifoFile);
    QString base = ifoPath;
    // "words.ifo" gives the base "words"; a path without .ifo is used whole, and the endings are
    // added to it.
    if (base.endsWith(QLatin1String(".ifo")))
        base.chop(4);
    const QString idxPath = firstExisting(base, {".idx", ".idx.gz"});
    if (idxPath.isEmpty())
        fail(base + QStringLiteral(".idx"), QStringLiteral("no such file (nor .idx.gz)"));
    const QString dictPath = firstExisting(base, {".dict", ".dict.dz"});
    if (dictPath.isEmpty())
        fail(base + QStringLiteral(".dict"), QStringLiteral("no such file (nor .dict.dz)"));
    // A .syn file is optional, and only its uncompressed form is looked for.
    const QString synPath = firstExisting(base, {".syn"});

    Source idxSource(idxPath);
    Source dictSource(dictPath);
    std::unique_ptr<SourceFile> synFile;
    if (!synPath.isEmpty())
        synFile = std::make_unique<SourceFile>(synPath);
    // The check runs before the TableWriter is made, so a table that would replace a source is
    // refused before anything is written.
    SourceFile::refuseAsTarget(tablePath, {&ifoFile, &idxSource.file(), &dictSource.file(), synFile.get()});

    // Nothing beyond the size the .ifo gives is read from the index.
    if (idxSource.size() != quint64(ifo.idxFileSize))
        fail(idxPath, QStringLiteral("it holds %1 bytes, but the .ifo's idxfilesize says %2")
                          .arg(idxSource.size())
                          .arg(ifo.idxFileSize));
    const QByteArrayView idx = idxSource.content();
    // entries keeps a view of dictSource's content, so dictSource must stay alive while entries is
    // used.
    const Entries entries(dictPath, dictSource.content(), ifo.sameTypeSequence, decoder);

    // Decodes a headword or synonym that begins at `at` in its file.
    const auto decoded = [&decoder](QByteArrayView text, qsizetype at, const QString& path,
                                    const QString& what) {
        qsizetype badAt = 0;
        std::optional<QString> result = decoder.decode(text, badAt);
        // The message shows the raw bytes read as UTF-8, with the bad byte's offset in its file,
        // at + badAt.
        if (!result)
            fail(path, QStringLiteral("%1 ('%2'): %3")
                           .arg(what, QString::fromUtf8(text), decoder.problem(text[badAt], at + badAt)));
        return *std::move(result);
    };

    std::vector<Word> words;
    const int offsetBytes = ifo.offsetBits / 8;
    // Each index record is a zero-terminated word, then an offset of 4 or 8 bytes and a 4-byte
    // size. With 32-bit offsets the word "cat" at 0 ends at 3, so bytes 4 to 11 must exist and the
    // index must hold at least 12 bytes.
    for (qsizetype at = 0; at < idx.size();) {
        const void* end = std::memchr(idx.data() + at, 0, std::size_t(idx.size() - at));
        if (!end || static_cast<const char*>(end) + 1 + offsetBytes + 4 > idx.data() + idx.size())
            fail(idxPath, QStringLiteral("entry %1 is cut short").arg(words.size() + 1));
        // A byte-order mark belongs to no headword.
        const qsizetype start = at == 0 ? SourceDecoder::byteOrderMark(idx) : at;
        Word word;
        word.text = QByteArray(idx.data() + start, static_cast<const char*>(end) - (idx.data() + start));
        word.headword = decoded(word.text, start, idxPath, QStringLiteral("entry %1").arg(words.size() + 1));
        const char* numbers = static_cast<const char*>(end) + 1;
        word.offset = offsetBytes == 8 ? be64(numbers) : be32(numbers);
        word.size = be32(numbers + offsetBytes);
        // Written so that offset + size cannot overflow; it keeps every entry inside the .dict
        // content for Entries::translation.
        if (word.offset > quint64(entries.size()) || word.size > quint64(entries.size()) - word.offset)
            fail(idxPath,
                 QStringLiteral("the entry of '%1' lies beyond the end of %2").arg(word.headword, dictPath));
        words.push_back(std::move(word));
        // The next record starts right after the size field.
        at = numbers + offsetBytes + 4 - idx.data();
    }
    // wordcount must match the records actually read.
    if (qint64(words.size()) != ifo.wordCount)
        fail(ifoPath, QStringLiteral("wordcount says %1 words, but %2 holds %3")
                          .arg(ifo.wordCount)
                          .arg(idxPath)
                          .arg(words.size()));

    // Synonyms: a word and the number of the .idx entry it stands for.
    struct Synonym
    {
        QByteArray text;
        QString headword;
        quint32 target;
    };
    std::vector<Synonym> synonyms;
    if (synFile) {
        const QByteArray syn = synFile->readAll();
        // Each synonym record is a zero-terminated word followed by the 4-byte big-endian number
        // of an index record.
        for (qsizetype at = 0; at < syn.size();) {
            const void* end = std::memchr(syn.constData() + at, 0, std::size_t(syn.size() - at));
            if (!end || static_cast<const char*>(end) + 5 > syn.constData() + syn.size())
                fail(synPath, QStringLiteral("entry %1 is cut short").arg(synonyms.size() + 1));
            const QByteArray text(syn.constData() + at,
                                  static_cast<const char*>(end) - (syn.constData() + at));
            const QString headword =
                decoded(text, at, synPath, QStringLiteral("synonym %1").arg(synonyms.size() + 1));
            const quint32 target = be32(static_cast<const char*>(end) + 1);
            // A target in range keeps words[target] valid when the rows are written.
            if (target >= words.size())
                fail(synPath, QStringLiteral("the synonym '%1' points at entry %2 of %3")
                                  .arg(headword, QString::number(target), QString::number(words.size())));
            synonyms.push_back({text, headword, target});
            at = static_cast<const char*>(end) + 5 - syn.constData();
        }
        // With a .syn file, synwordcount is checked only when given; without one, only a positive
        // count is an error.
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
    // Each word is preceded by the synonyms that sort before it, and the final pass, w equal to
    // the word count, appends the rest. With words [apple, pear] and synonyms [banana], order is
    // 0, 2, 1. A synonym equal to a word comes after it, since the test is strict.
    order.reserve(words.size() + synonyms.size());
    std::size_t s = 0;
    for (std::size_t w = 0; w <= words.size(); ++w) {
        while (s < synonyms.size() &&
               (w == words.size() || stardictCompare(synonyms[s].text, words[w].text) < 0))
            order.push_back(words.size() + s++);
        if (w < words.size())
            order.push_back(w);
    }

    Report report;
    // The widths start at 1 and count UTF-16 units, as QString::size does.
    qsizetype headwordWidth = 1;
    for (const Word& word : words)
        headwordWidth = std::max(headwordWidth, word.headword.size());
    for (const Synonym& synonym : synonyms)
        headwordWidth = std::max(headwordWidth, synonym.headword.size());
    // Builds the column declarations from the headword width and the given translation width.
    const auto columns = [&](qsizetype translationWidth) {
        return QStringLiteral("%1 VARCHAR(%2), %3 VARCHAR(%4)")
            .arg(quoted(headwordField))
            .arg(headwordWidth)
            .arg(quoted(translationField))
            .arg(translationWidth);
    };

    // Translations are made as they are written, not held: a large dictionary's text would
    // not fit in memory. The translation's width is declared once they are all written.
    TableWriter writer(tablePath, columns(1));
    writer.orderAsDictionary(headwordField);
    // The statement takes two parameters, bound per row below.
    auto& insert = writer.insert(quoted(headwordField) + QLatin1Char(',') + quoted(translationField), 2);
    qsizetype translationWidth = 1;
    std::map<char, long long> skippedAgain;
    // Rows are written in the merged order.
    for (const std::size_t record : order) {
        const bool synonym = record >= words.size();
        const std::size_t word = synonym ? synonyms[record - words.size()].target : record;
        // Parts are counted once, for the word, not again for each of its synonyms.
        const QString translation = entries.translation(words[word], synonym ? skippedAgain : report.skipped);
        translationWidth = std::max(translationWidth, translation.size());
        insert.bindText(1, synonym ? synonyms[record - words.size()].headword : words[word].headword);
        insert.bindText(2, translation);
        writer.insertRow();
    }
    // Only after every row is written is the translation's real width known, so the columns are
    // declared again with it.
    writer.redeclare(columns(translationWidth));
    writer.commit(TableWriter::Journal::Delete);
    // The counts are of index and synonym records, not of rows.
    report.entries = qint64(words.size());
    report.synonyms = qint64(synonyms.size());
    return report;
}

QString StarDictImporter::describe(const QString& tablePath, const Report& report)
{
    // The record count is words plus synonyms, one row each.
    QString text = QStringLiteral("%1: %2 words (wordcount), %3 synonyms (synwordcount), %4 records")
                       .arg(tablePath)
                       .arg(report.entries)
                       .arg(report.synonyms)
                       .arg(report.entries + report.synonyms);
    if (!report.skipped.empty()) {
        QStringList kinds;
        // std::map lists the kinds in ascending byte order, so the report's order is fixed.
        for (const auto& [type, count] : report.skipped)
            kinds << QStringLiteral("%1 of kind '%2'").arg(count).arg(QLatin1Char(type));
        text += QStringLiteral("; parts skipped as not text: ") + kinds.join(QStringLiteral(", "));
    }
    return text + QLatin1Char('\n');
}

} // namespace velorin::tools
