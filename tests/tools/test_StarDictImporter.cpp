// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DictionaryOrderCheck.h"
#include "DictzipFile.h"
#include "ImportCommands.h"
#include "StarDictImporter.h"
#include "TestMain.h"
#include "ToolTest.h"
#include "VelorinDbTool.h"
#include "db/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <zlib.h>

using velorin::db::Table;
using velorin::tests::dictzip;
using velorin::tests::importStarDict;
using velorin::tools::StarDictImporter;
using velorin::tools::VelorinDbTool;

namespace {

// Appends v as four bytes, most significant first; for example 0x0000012C gives the bytes 00 00 01
// 2C. The .idx offsets and sizes, the .syn entry numbers and the size prefix of binary parts are
// all written this way.
void putBig32(QByteArray& out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xff));
}

QByteArray gzip(const QByteArray& data)
{
    z_stream stream{};
    // Adding 16 to MAX_WBITS makes zlib wrap the deflate stream in a gzip header and trailer, so
    // the result can be read as a .gz file.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY);
    // One deflate call with Z_FINISH is expected to write the whole stream into a buffer of the
    // input's size plus 128 bytes; the resize below trims it to the bytes actually written.
    QByteArray out(data.size() + 128, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // avail_out is the unused room left in the buffer, so subtracting it leaves exactly the
    // compressed bytes.
    out.resize(out.size() - int(stream.avail_out));
    deflateEnd(&stream);
    return out;
}

// One part of an entry: its kind and content.
struct Part
{
    // A lowercase letter marks a text part, which entryData ends with a NUL. Any other letter
    // marks a binary part, which entryData prefixes with its big-endian size.
    char type;
    QByteArray data;
};

struct Entry
{
    // Raw headword bytes, written as they stand so that tests can put in Latin-1 bytes or a byte
    // order mark.
    QByteArray word;
    // Stored in this order; with a sametypesequence the kinds must match that sequence letter for
    // letter.
    QList<Part> parts;
};

struct StarDict
{
    QList<Entry> entries; // in StarDict's order
    // Each pair is a synonym and the zero-based position in entries of the entry whose translation
    // it shares.
    QList<QPair<QByteArray, quint32>> synonyms;
    // When empty, each part carries its kind in the .dict; when set, it is written to the .ifo and
    // the kinds are left out.
    QByteArray sameTypeSequence;
    // Written to the .ifo as it is, so that tests can give an unknown version.
    QByteArray version = "2.4.2";
    // At 64, each .idx offset takes eight bytes and the .ifo gains idxoffsetbits=64.
    int offsetBits = 32;
    bool dictzipped = false;
    bool idxGzipped = false;
    // Added to the true entry count in the .ifo's wordcount, so that a nonzero value makes the
    // .ifo and the .idx disagree.
    int wordCountChange = 0;
};

// The entry's data as stored: with a fixed sequence, kinds left out and the last part
// without its end; without one, every part with its kind.
QByteArray entryData(const Entry& entry, bool sequence)
{
    QByteArray data;
    for (int i = 0; i < entry.parts.size(); ++i) {
        const Part& part = entry.parts[i];
        // The last part of an entry is treated differently only when a sequence is in use, because
        // its end is then implied by the entry's size.
        const bool last = i + 1 == entry.parts.size();
        if (!sequence)
            data.append(part.type);
        // For example, with a sequence, the single part {'m', "home"} is stored as the bare
        // "home". Without a sequence it is stored as 'm', "home" and a NUL.
        const bool text = part.type >= 'a' && part.type <= 'z';
        if (text) {
            data.append(part.data);
            if (!sequence || !last)
                data.append('\0');
        } else {
            // A 12-byte 'W' part that is not last is stored as 00 00 00 0C followed by its 12
            // bytes.
            if (!sequence || !last)
                putBig32(data, quint32(part.data.size()));
            data.append(part.data);
        }
    }
    return data;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // QVERIFY returns from this void helper on failure, so the test is marked failed without
    // writing anything.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Writes base.ifo, the .idx (or .idx.gz) and the .dict (or .dict.dz), plus base.syn when there are
// synonyms. Each .idx record is the headword, a NUL, the entry's offset into the uncompressed
// .dict and its size. For example, with sample() and a sequence, "a" is at 0 with size 9, and
// "año" follows at 9 with size 4.
void writeStarDict(const QString& base, const StarDict& d)
{
    QByteArray dict;
    QByteArray idx;
    for (const Entry& entry : d.entries) {
        const QByteArray data = entryData(entry, !d.sameTypeSequence.isEmpty());
        idx += entry.word + '\0';
        // With 64-bit offsets the high word is always zero, because the test .dict is small; the
        // low 32 bits follow.
        if (d.offsetBits == 64)
            putBig32(idx, 0);
        putBig32(idx, quint32(dict.size()));
        putBig32(idx, quint32(data.size()));
        dict += data;
    }
    QByteArray syn;
    for (const auto& s : d.synonyms) {
        syn += s.first + '\0';
        // Each .syn record is the synonym, a NUL and the big-endian entry position.
        putBig32(syn, s.second);
    }
    QByteArray ifo = "StarDict's dict ifo file\nversion=" + d.version + "\nbookname=Test\n";
    // wordcount is always derived from the entries actually written, shifted only by
    // wordCountChange.
    ifo += "wordcount=" + QByteArray::number(d.entries.size() + d.wordCountChange) + "\n";
    // idxfilesize is the size of the uncompressed .idx, even when the file is written gzipped.
    ifo += "idxfilesize=" + QByteArray::number(idx.size()) + "\n";
    if (d.offsetBits == 64)
        ifo += "idxoffsetbits=64\n";
    if (!d.synonyms.isEmpty())
        ifo += "synwordcount=" + QByteArray::number(d.synonyms.size()) + "\n";
    if (!d.sameTypeSequence.isEmpty())
        ifo += "sametypesequence=" + d.sameTypeSequence + "\n";
    writeFile(base + ".ifo", ifo);
    // The compression flags choose both the file name and its content, so a compressed run leaves
    // no plain .idx or .dict beside it.
    writeFile(base + (d.idxGzipped ? ".idx.gz" : ".idx"), d.idxGzipped ? gzip(idx) : idx);
    writeFile(base + (d.dictzipped ? ".dict.dz" : ".dict"), d.dictzipped ? dictzip(dict, 32) : dict);
    if (!d.synonyms.isEmpty())
        writeFile(base + ".syn", syn);
}

// A small dictionary whose every entry is one 'm' part, as `sametypesequence=m` writes it.
StarDict sample()
{
    // The headwords are listed in the order in which the imported records are expected to come
    // out, including "Casa" before "casa". The first entry's text holds a comma and a newline, so
    // the tests also cover both being kept.
    StarDict d;
    d.entries = {
        {"a", {{'m', "to, at\nin"}}},         {"año", {{'m', "year"}}},
        {"Casa", {{'m', "house"}}},           {"casa", {{'m', "home"}}},
        {"señor", {{'m', "sir, gentleman"}}}, {"zapato", {{'m', "shoe"}}},
    };
    return d;
}

QStringList filesIn(const QString& path)
{
    // Hidden files are listed too, so that a leftover temporary file would show up in the
    // before-and-after comparisons.
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestStarDictImporter : public velorin::tests::ToolTest
{
    Q_OBJECT
private:
    // The table's records as "headword=translation".
    QStringList records(const QString& folder, const QString& name)
    {
        // Opened through the ToolTest helper openTable from the test's folder and the table's file
        // name.
        Table table;
        openTable(table, folder, name);
        // Both are text fields, so that a search may run on either.
        if (table.field(0)->dataType() != velorin::db::FieldType::Text ||
            table.field(1)->dataType() != velorin::db::FieldType::Text)
            return {QStringLiteral("not text fields")};
        QStringList result;
        for (int row = 0; row < table.recordCount(); ++row)
            result << table.valueAt(row, 0).toString() + QLatin1Char('=') + table.valueAt(row, 1).toString();
        return result;
    }

private Q_SLOTS:
    // Each row writes the same six entries in a different StarDict layout: the format version, 32-
    // or 64-bit offsets, a compressed .dict or .idx, and kinds per entry or a sametypesequence.
    void everyLayoutGivesTheSameRecords_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<int>("offsetBits");
        QTest::addColumn<bool>("dictzipped");
        QTest::addColumn<bool>("idxGzipped");
        QTest::addColumn<QByteArray>("sequence");
        QTest::newRow("2.4.2 plain, kinds in each entry")
            << QByteArray("2.4.2") << 32 << false << false << QByteArray();
        QTest::newRow("2.4.2 plain, sametypesequence")
            << QByteArray("2.4.2") << 32 << false << false << QByteArray("m");
        QTest::newRow("dictzipped, sametypesequence")
            << QByteArray("2.4.2") << 32 << true << false << QByteArray("m");
        QTest::newRow("3.0.0 64-bit offsets") << QByteArray("3.0.0") << 64 << false << false << QByteArray();
        QTest::newRow("3.0.0 64-bit, .idx.gz, .dict.dz")
            << QByteArray("3.0.0") << 64 << true << true << QByteArray("m");
    }

    void everyLayoutGivesTheSameRecords()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, offsetBits);
        QFETCH(bool, dictzipped);
        QFETCH(bool, idxGzipped);
        QFETCH(QByteArray, sequence);
        QTemporaryDir dir;
        StarDict d = sample();
        d.version = version;
        d.offsetBits = offsetBits;
        d.dictzipped = dictzipped;
        d.idxGzipped = idxGzipped;
        d.sameTypeSequence = sequence;
        writeStarDict(dir.filePath("es-en"), d);
        QCOMPARE(run({"import-stardict", dir.filePath("es-en.ifo"), dir.filePath("esptoeng.db"), "--headword",
                      "Esp", "--translation", "Eng"}),
                 0);
        // The summary line reports the .ifo's counts next to the number of records written, which
        // here match: 6 words, no synonyms, 6 records.
        QCOMPARE(m_out, dir.filePath("esptoeng.db") +
                            ": 6 words (wordcount), 0 synonyms (synwordcount), 6 records\n");
        QCOMPARE(records(dir.path(), "esptoeng.db"),
                 QStringList({"a=to, at\nin", "año=year", "Casa=house", "casa=home", "señor=sir, gentleman",
                              "zapato=shoe"}));
    }

    void synonymsSitAmongTheWordsAndShareTheirTranslation()
    {
        QTemporaryDir dir;
        StarDict d = sample();
        // Entry positions are zero-based in sample()'s order: 3 is "casa" (home), 4 is "señor",
        // and 0 is "a". Two synonyms point at the same entry, and "zzz" points at the first one.
        d.synonyms = {{"abode", 3}, {"caballero", 4}, {"Señora", 4}, {"zzz", 0}};
        writeStarDict(dir.filePath("d"), d);
        QCOMPARE(run(importStarDict(dir.path(), "t.db", "English", "Espanol")), 0);
        QVERIFY2(m_out.contains("6 words (wordcount), 4 synonyms (synwordcount), 10 records"),
                 qPrintable(m_out));
        // Each synonym becomes a record of its own, placed among the headwords, so 6 words and 4
        // synonyms give 10 records. For example, "abode" sits between "a" and "año", and "Señora"
        // follows "señor".
        QCOMPARE(records(dir.path(), "t.db"),
                 QStringList({"a=to, at\nin", "abode=home", "año=year", "caballero=sir, gentleman",
                              "Casa=house", "casa=home", "señor=sir, gentleman", "Señora=sir, gentleman",
                              "zapato=shoe", "zzz=to, at\nin"}));
        velorin::tests::verifyDictionaryOrder(dir.filePath("t.db"), "English");
    }

    void markupIsRemovedAndOtherKindsAreSkippedAndCounted_data()
    {
        QTest::addColumn<QByteArray>("sequence");
        QTest::newRow("kinds in each entry") << QByteArray();
        // The sequence letters match the four parts of "casa" and "perro" in order. Under this
        // sequence, the 'W' part is the only one that is not last, so it alone gets a size prefix.
        QTest::newRow("sametypesequence") << QByteArray("tgWm");
    }

    void markupIsRemovedAndOtherKindsAreSkippedAndCounted()
    {
        QFETCH(QByteArray, sequence);
        QTemporaryDir dir;
        StarDict d;
        d.sameTypeSequence = sequence;
        // A 12-byte WAV-like header, given an explicit length so that its NUL bytes are kept.
        const QByteArray wav("RIFF\0\0\0\0WAVE", 12);
        d.entries = {
            {"casa",
             {{'t', "ˈkasa"},
              {'g', "<b>house</b>,<br/>home &amp; <i>hearth</i>"},
              {'W', wav},
              {'m', "fem."}}},
            {"perro", {{'t', "ˈpero"}, {'g', "dog\n&lt;animal&gt; &#241;"}, {'W', wav}, {'m', ""}}},
        };
        // "rojo" and "verde" use other kinds than "tgWm", so they can only be written when each
        // part names its own kind.
        if (sequence.isEmpty()) {
            d.entries.append(
                {"rojo", {{'h', "<p>red</p>\n<div>crimson<br>scarlet</div>"}, {'P', "\x89PNG"}}});
            d.entries.append(
                {"verde", {{'x', "<k>verde</k>\n<dtrn>green</dtrn>"}, {'y', "lǜ"}, {'l', "gr\xfcn"}}});
        }
        writeStarDict(dir.filePath("d"), d);
        QCOMPARE(run(importStarDict(dir.path(), "t.db")), 0);
        // The text parts of an entry are joined with newlines after the markup is removed. Perro's
        // empty 'm' part adds nothing to its record, and the 'W' parts leave no trace in the text.
        QStringList expected{"casa=ˈkasa\nhouse,\nhome & hearth\nfem.", "perro=ˈpero\ndog\n<animal> ñ"};
        if (sequence.isEmpty()) {
            expected << "rojo=red\ncrimson\nscarlet"
                     << "verde=verde\ngreen\nlǜ\ngrün";
            // Binary kinds are counted per kind, with 'P' before 'W' in the summary.
            QVERIFY2(m_out.endsWith("parts skipped as not text: 1 of kind 'P', 2 of kind 'W'\n"),
                     qPrintable(m_out));
        } else {
            QVERIFY2(m_out.endsWith("parts skipped as not text: 2 of kind 'W'\n"), qPrintable(m_out));
        }
        QCOMPARE(records(dir.path(), "t.db"), expected);
    }

    // Each row names one kind of damage, applied below, and a fragment that the error message must
    // contain.
    void badDictionariesFailWithoutLeavingATable_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wordcount larger than the .idx") << "wordcount+1"
                                                        << "d.ifo: wordcount says 7 words, but";
        QTest::newRow("wordcount smaller than the .idx") << "wordcount-1"
                                                         << "d.ifo: wordcount says 5 words";
        QTest::newRow("idxfilesize wrong") << "idxfilesize"
                                           << "d.idx: it holds";
        QTest::newRow("not an .ifo") << "not-ifo"
                                     << "d.ifo: not a StarDict .ifo file";
        QTest::newRow("unknown version") << "version"
                                         << "StarDict version '9.9' is neither";
        QTest::newRow("odd offset bits") << "offsetbits"
                                         << "idxoffsetbits is '48'";
        QTest::newRow("missing .dict") << "no-dict"
                                       << "d.dict: no such file";
        QTest::newRow("missing .idx") << "no-idx"
                                      << "d.idx: no such file";
        QTest::newRow("entry beyond the .dict") << "short-dict"
                                                << "lies beyond the end of";
        QTest::newRow("cut short .idx") << "short-idx"
                                        << "is cut short";
        QTest::newRow("synonym of no entry") << "bad-syn"
                                             << "the synonym 'nada' points at entry 99 of 6";
        QTest::newRow("text part without its end") << "open-part"
                                                   << "a text part has no end";
        QTest::newRow("damaged .dict.dz") << "bad-dz"
                                          << "d.dict.dz";
        QTest::newRow(".ifo too large to be one") << "big-ifo"
                                                  << "too large for an .ifo file";
    }

    void badDictionariesFailWithoutLeavingATable()
    {
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        StarDict d = sample();
        d.synonyms = {{"caballero", 4}};
        if (damage == "wordcount+1")
            d.wordCountChange = 1;
        if (damage == "wordcount-1")
            d.wordCountChange = -1;
        if (damage == "bad-syn")
            d.synonyms = {{"nada", 99}};
        // The sequence "mt" now asks for two parts, but every other entry was written with one 'm'
        // part and no terminating NUL, so the importer meets a text part without its end.
        if (damage == "open-part")
            d.entries[2].parts = {{'m', "no end"}, {'t', "x"}};
        if (damage == "open-part")
            d.sameTypeSequence = "mt";
        // Only the "bad-dz" row writes a .dict.dz; every other row uses a plain .dict, so that the
        // removal and truncation below find d.dict.
        d.dictzipped = damage == "bad-dz";
        writeStarDict(dir.filePath("d"), d);
        // Reads a written file, lets the row change its bytes and writes it back. It is used to
        // damage files after writeStarDict has made them consistent.
        const auto rewrite = [&](const QString& name, const std::function<void(QByteArray&)>& change) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray data = file.readAll();
            file.close();
            change(data);
            writeFile(dir.filePath(name), data);
        };
        if (damage == "idxfilesize")
            rewrite("d.ifo", [](QByteArray& data) { data.replace("idxfilesize=", "idxfilesize=1"); });
        if (damage == "big-ifo")
            rewrite("d.ifo", [](QByteArray& data) { data += QByteArray(2 << 20, '#'); });
        if (damage == "not-ifo")
            rewrite("d.ifo", [](QByteArray& data) { data.replace("StarDict's", "Stardict's"); });
        if (damage == "version")
            rewrite("d.ifo", [](QByteArray& data) { data.replace("version=2.4.2", "version=9.9"); });
        if (damage == "offsetbits")
            rewrite("d.ifo", [](QByteArray& data) {
                data.replace("version=2.4.2", "version=3.0.0\nidxoffsetbits=48");
            });
        if (damage == "no-dict")
            QVERIFY(QFile::remove(dir.filePath("d.dict")));
        if (damage == "no-idx")
            QVERIFY(QFile::remove(dir.filePath("d.idx")));
        if (damage == "short-dict")
            rewrite("d.dict", [](QByteArray& data) { data.chop(3); });
        if (damage == "short-idx") {
            rewrite("d.idx", [](QByteArray& data) { data.chop(3); });
            // The .idx loses its last three bytes, and idxfilesize is lowered by the same three,
            // so the size check passes and the importer meets an entry that is cut short. Here 12
            // is the length of "idxfilesize=".
            rewrite("d.ifo", [](QByteArray& data) {
                const qsizetype at = data.indexOf("idxfilesize=") + 12;
                const qsizetype end = data.indexOf('\n', at);
                data.replace(at, end - at, QByteArray::number(data.mid(at, end - at).toInt() - 3));
            });
        }
        if (damage == "bad-dz")
            rewrite("d.dict.dz",
                    [](QByteArray& data) { data[data.size() - 12] = char(data[data.size() - 12] ^ 0x5a); });
        // Comparing the listings before and after shows that a failed import leaves no table and
        // no temporary files.
        const QStringList before = filesIn(dir.path());
        QCOMPARE(run(importStarDict(dir.path(), "t.db")), 1);
        QVERIFY2(m_err.startsWith("velorin-db: ") && m_err.contains(expected), qPrintable(m_err));
        QCOMPARE(filesIn(dir.path()), before);
    }

    void aTableThatIsOneOfItsSourcesIsRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("compressed");
        QTest::newRow(".ifo") << "d.ifo"
                              << "d.ifo" << false;
        QTest::newRow(".idx") << "d.idx"
                              << "d.idx" << false;
        QTest::newRow(".dict") << "d.dict"
                               << "d.dict" << false;
        QTest::newRow(".syn") << "d.syn"
                              << "d.syn" << false;
        QTest::newRow(".idx.gz") << "d.idx.gz"
                                 << "d.idx.gz" << true;
        QTest::newRow(".dict.dz") << "d.dict.dz"
                                  << "d.dict.dz" << true;
        QTest::newRow("a link to the .dict") << "link.db"
                                             << "d.dict" << false;
        // Hard links are only made for the uncompressed layout, since only then does d.idx exist.
        QTest::newRow("a hard link to the .idx") << "hard.db"
                                                 << "d.idx" << false;
    }

    void aTableThatIsOneOfItsSourcesIsRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, source);
        QFETCH(bool, compressed);
        QTemporaryDir dir;
        StarDict d = sample();
        d.synonyms = {{"caballero", 4}};
        d.dictzipped = compressed;
        d.idxGzipped = compressed;
        writeStarDict(dir.filePath("d"), d);
        // The symbolic link is named like a table, so importing into link.db would write over the
        // .dict it points at.
        QVERIFY(QFile::link(dir.filePath("d.dict"), dir.filePath("link.db")));
        if (!compressed)
            QVERIFY(hardLink(dir.filePath("d.idx"), dir.filePath("hard.db")));
        verifyOwnSourceRefused(importStarDict(dir.path(), table), dir.path(), dir.filePath(table),
                               dir.filePath(source));
    }

    // Latin-1 in one place of the dictionary; the error names the file, the entry and the
    // byte's offset in the file.
    void textThatIsNotUtf8StopsTheImportUnlessItsEncodingIsGiven_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("expected");
        const QString notUtf8 = "is not UTF-8; give the dictionary's encoding with --encoding";
        QTest::newRow("headword") << "idx" << QString()
                                  << "%d.idx: entry 2 ('a prop\uFFFDsito'): byte 0xf3 at offset %at " +
                                         notUtf8;
        // The byte 0xf1 sits inside the text of the "nino" entry, while its headword is plain
        // ASCII.
        QTest::newRow("text") << "dict" << QString()
                              << "%d.dict: the entry of 'nino' at %entry: byte 0xf1 at offset %at " + notUtf8;
        QTest::newRow("synonym") << "syn" << QString()
                                 << "%d.syn: synonym 1 ('ni\uFFFDa'): byte 0xf1 at offset %at " + notUtf8;
        // With ISO-8859-1 given, the same bytes import and decode to the accented letters.
        QTest::newRow("headword in its encoding") << "idx"
                                                  << "ISO-8859-1"
                                                  << "a propósito=by the way";
        QTest::newRow("text in its encoding") << "dict"
                                              << "ISO-8859-1"
                                              << "nino=niño";
        QTest::newRow("synonym in its encoding") << "syn"
                                                 << "ISO-8859-1"
                                                 << "niña=girl";
    }

    void textThatIsNotUtf8StopsTheImportUnlessItsEncodingIsGiven()
    {
        QFETCH(QString, place);
        QFETCH(QString, encoding);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        StarDict d;
        d.sameTypeSequence = "m";
        d.entries = {{"a", {{'m', "to"}}}, {"chica", {{'m', "girl"}}}};
        // Inserted as the second entry, which the expected message calls entry 2.
        if (place == "idx")
            d.entries.insert(1, {"a prop\xf3sito", {{'m', "by the way"}}});
        if (place == "dict")
            d.entries.append({"nino", {{'m', "ni\xf1o"}}});
        if (place == "syn")
            d.synonyms = {{"ni\xf1"
                           "a",
                           1}};
        writeStarDict(dir.filePath("d"), d);
        QStringList arguments = importStarDict(dir.path(), "t.db");
        if (!encoding.isEmpty())
            arguments << "--encoding" << encoding;
        const int code = run(arguments);
        if (!encoding.isEmpty()) {
            QCOMPARE(code, 0);
            QVERIFY2(records(dir.path(), "t.db").contains(expected),
                     qPrintable(records(dir.path(), "t.db").join('|')));
            return;
        }
        QCOMPARE(code, 1);
        QFile file(dir.filePath("d." + place));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // The offset of the first byte at 0x80 or above. In the "idx" row, "a", its NUL and eight
        // bytes take 10 bytes and "a prop" another 6, so 0xf3 is at 16.
        const auto at =
            std::find_if(data.begin(), data.end(), [](char c) { return uchar(c) >= 0x80; }) - data.begin();
        // "nino" is the last entry and its text the last in the .dict.
        expected.replace("%d.", dir.filePath("d."))
            .replace("%entry", QString::number(data.size() - 4))
            .replace("%at", QString::number(at));
        QCOMPARE(m_err, "velorin-db: " + expected + "\n");
        // The failed import leaves only the source files behind, with d.syn present only for the
        // synonym row.
        QCOMPARE(filesIn(dir.path()), QStringList({"d.dict", "d.idx", "d.ifo"}) +
                                          (place == "syn" ? QStringList{"d.syn"} : QStringList()));
    }

    void aByteOrderMarkBeforeTheIndexIsSkipped()
    {
        QTemporaryDir dir;
        StarDict d = sample();
        // The three bytes are the UTF-8 byte order mark, put before the first headword in the
        // .idx.
        d.entries[0].word = "\xef\xbb\xbf" + d.entries[0].word;
        writeStarDict(dir.filePath("d"), d);
        QCOMPARE(run(importStarDict(dir.path(), "t.db")), 0);
        QCOMPARE(records(dir.path(), "t.db").first(), QStringLiteral("a=to, at\nin"));
    }

    void plainTextOfEachKind_data()
    {
        QTest::addColumn<char>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("m keeps its lines")
            << 'm' << QByteArray("one\r\ntwo  \n\nthree\n") << "one\ntwo\n\nthree";
        QTest::newRow("m keeps angle brackets") << 'm' << QByteArray("a <b> c") << "a <b> c";
        QTest::newRow("g markup and entities")
            << 'g' << QByteArray("<span foreground=\"red\">x</span> &quot;y&quot;\nz") << "x \"y\"\nz";
        // In 'h' text a source newline is only a space, while br and a closing p each end a line.
        QTest::newRow("h joins source lines")
            << 'h' << QByteArray("one\ntwo<br>three</p>four") << "one two\nthree\nfour";
        // Style and script contents are dropped, and tags match whatever their letter case.
        QTest::newRow("h without its style sheet")
            << 'h' << QByteArray("<style>b { color: red }</style><b>bold</b><SCRIPT x=1>go()</script>!")
            << "bold!";
        // Decimal and hex character references are decoded, but an unknown named entity is left as
        // written.
        QTest::newRow("x numeric entities") << 'x' << QByteArray("&#x41;&#66;&unknown;") << "AB&unknown;";
        // A leading blank line and the first line's indent are removed, but the indent of later
        // lines is kept.
        QTest::newRow("g indented first line")
            << 'g' << QByteArray("\n    <b>odpu\xc5\xa1t\xc4\x9bn\xc3\xad</b>\n  dal\xc5\xa1\xc3\xad\n")
            << QStringLiteral("odpuštění\n  další");
        // The byte 0xf1 is not valid UTF-8 here, yet it is expected to come out as "ñ".
        QTest::newRow("l not UTF-8") << 'l' << QByteArray("ni\xf1o") << "niño";
        QTest::newRow("h paragraphs and list items without their ends")
            << 'h' << QByteArray("<p>one<p>two<ul><li>three<LI class=\"x\">four</ul>five")
            << "one\ntwo\nthree\nfour\nfive";
        QTest::newRow("h nested blocks give one break")
            << 'h' << QByteArray("<div><div><p>one</p></div></div>\n<div> two </div>") << "one\ntwo";
        QTest::newRow("h breaks in a row are kept")
            << 'h' << QByteArray("one<br><br>two<br/>") << "one\n\ntwo";
        // A block end right after a br does not add a second line break.
        QTest::newRow("h a block after a break adds none")
            << 'h' << QByteArray("<p>one<br></p><p>two</p>") << "one\ntwo";
        QTest::newRow("h inline markup is no break")
            << 'h' << QByteArray("<b>one</b> <i>two</i><span>three</span>") << "one twothree";
    }

    void plainTextOfEachKind()
    {
        QFETCH(char, type);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        QCOMPARE(StarDictImporter::plainText(type, data), expected);
    }

    void bothCommandsAreListed()
    {
        // With no arguments the tool exits with 2 and prints the usage of both import commands.
        QCOMPARE(run({}), 2);
        QVERIFY(m_err.contains(
            "import-paradox SOURCE.DB TABLE [--encoding CODEPAGE] [--index NAME:FIELD[,FIELD...]]..."));
        QVERIFY(m_err.contains("import-stardict IFO TABLE --headword FIELD --translation FIELD"));
        // A missing --translation is also a usage error, so the exit code is 2 rather than 1.
        QCOMPARE(run({"import-stardict", "d.ifo", "t.db", "--headword", "Esp"}), 2);
        QVERIFY(m_err.contains("--translation is required"));
    }
};

VELORIN_TEST_MAIN_CORE(TestStarDictImporter)
#include "test_StarDictImporter.moc"
