// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ClinicGenerator.h"
#include "DictionaryOrderCheck.h"
#include "DictzipFile.h"
#include "ImportCommands.h"
#include "TestMain.h"
#include "ToolTest.h"
#include "VelorinDbTool.h"
#include "db/Table.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using velorin::db::FieldType;
using velorin::db::Table;
using velorin::tools::VelorinDbTool;

using namespace velorin::tests;

// Runs the velorin-db command-line tool end to end and checks what it writes. Most tests build
// dictd-style index and dictzip text files in a temporary folder and run a command through the
// inherited run(). They then check its exit code, its messages in m_out and m_err, and the records
// read back through Table. The assertions expect 0 for success, 1 for a failed import or creation
// and 2 for a usage error. A failed import must leave no table or hidden temporary file behind,
// and a successful one stores headwords in the order verifyDictionaryOrder checks.
class TestVelorinDbTool : public velorin::tests::ToolTest
{
    Q_OBJECT
private:
    // The table's records as "headword=translation".
    static QStringList records(const QString& folder, const QString& name)
    {
        Table table;
        openTable(table, folder, name);
        QStringList result;
        // Column 0 holds the headword and column 1 the translation.
        for (int row = 0; row < table.recordCount(); ++row)
            result << table.valueAt(row, 0).toString() + QLatin1Char('=') + table.valueAt(row, 1).toString();
        return result;
    }

private Q_SLOTS:
    void importsAMultiChunkDictzipInOrder()
    {
        QTemporaryDir dir;
        writeSampleDictd(dir.path());
        QCOMPARE(run(importDictd(dir.path(), "esptoeng.db")), 0);
        Table table;
        openTable(table, dir.path(), "esptoeng.db");
        QCOMPARE(table.fieldNames(), QStringList({"Esp", "Eng"}));
        QCOMPARE(table.field(0)->dataType(), FieldType::Text);
        // The headword field is as wide as the longest headword: "señor mío" has 9 characters.
        QCOMPARE(table.field(0)->size(), 9);
        // A text field as wide as the longest translation, so that searches can reach it.
        QCOMPARE(table.field(1)->dataType(), FieldType::Text);
        QStringList heads;
        QStringList translations;
        for (int row = 0; row < table.recordCount(); ++row) {
            heads << table.valueAt(row, 0).toString();
            translations << table.valueAt(row, 1).toString();
        }
        // Both "casa" entries become separate records rather than being merged.
        QCOMPARE(heads, QStringList({"a", "año", "casa", "casa", "señor mío"}));
        // The translation field's width is measured in QString characters. Here the first
        // translation, "/ˈa/", a newline, "1. at, to", a newline and "2. in", is 20 long, so the
        // field must be 20 wide.
        qsizetype longest = 0;
        for (const QString& t : translations)
            longest = std::max(longest, t.size());
        QCOMPARE(table.field(1)->size(), int(longest));
        QCOMPARE(translations, QStringList({"/ˈa/\n1. at, to\n2. in", "year", "/kˈasa/\nhouse, home",
                                            "firm, company", "my lord"}));
    }

    // Written in dictionary order whatever the index's order: accented letters right after their
    // base letter, other characters in code-point order, equal headwords as the index gives them.
    void importsInDictionaryOrder()
    {
        QTemporaryDir dir;
        const QList<QByteArray> words{"zorro",
                                      "\xc3\xb1"
                                      "and\xc3\xba",
                                      "\xc3\xa9lite",
                                      "\xc3\xbc"
                                      "ber",
                                      "\xc3\xa1"
                                      "baco",
                                      "abad",
                                      "a\xc3\xb1o",
                                      "ano",
                                      "Casa",
                                      "casa",
                                      "\xc3\xa7"
                                      "ava",
                                      "\xc3\x98rsted",
                                      "\xc3\x9f",
                                      "\xe2\x82\xac"
                                      "uro",
                                      "\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82",
                                      "1984",
                                      "nube",
                                      "uva",
                                      "elegir",
                                      "a",
                                      "CASA"};
        Dictionary d;
        // Each index line is headword, tab, offset, tab, length. The offset is the text's size
        // before the entry is appended, so entries lie back to back in the same order as the
        // words.
        for (int i = 0; i < words.size(); ++i) {
            const QByteArray entry = words[i] + "\nmeaning " + QByteArray::number(i) + "\n";
            d.index += words[i] + '\t' + dictdNumber(quint64(d.text.size())) + '\t' +
                       dictdNumber(quint64(entry.size())) + '\n';
            d.text += entry;
        }
        writeFile(dir.filePath("t.index"), d.index);
        // Chunks of 64 bytes spread these entries over several dictzip chunks.
        writeFile(dir.filePath("t.dict.dz"), dictzip(d.text, 64));
        QCOMPARE(run(importDictd(dir.path(), "esptoeng.db")), 0);
        QCOMPARE(valuesByRowid(dir.filePath("esptoeng.db"), "Esp"),
                 QStringList({"1984", "a",    "abad",  "ano",    "año",   "ábaco", "Casa",
                              "casa", "CASA", "çava",  "elegir", "élite", "nube",  "ñandú",
                              "uva",  "über", "zorro", "Ørsted", "ß",     "λόγος", "€uro"}));
        // Rows 6 to 8 are the three spellings of "casa", which come from words 8, 9 and 20. Their
        // translations show that equal headwords keep the index's order and keep their own text.
        QCOMPARE(valuesByRowid(dir.filePath("esptoeng.db"), "Eng").mid(6, 3),
                 QStringList({"meaning 8", "meaning 9", "meaning 20"}));
        verifyDictionaryOrder(dir.filePath("esptoeng.db"), "Esp");
    }

    void plainGzipIsReadToo()
    {
        QTemporaryDir dir;
        const Dictionary d = sample();
        writeFile(dir.filePath("t.index"), d.index);
        QByteArray gz;
        {
            // Writes one plain gzip stream with zlib under the .dict.dz name, with no dictzip
            // chunk table.
            gzFile f = gzopen(QFile::encodeName(dir.filePath("t.dict.dz")).constData(), "wb");
            gzwrite(f, d.text.constData(), unsigned(d.text.size()));
            gzclose(f);
        }
        QCOMPARE(run(importDictd(dir.path(), "d.db", "English", "Espanol")), 0);
        // The summary on standard output reports how many entries were imported.
        QVERIFY(m_out.contains("5 entries"));
    }

    void badInputFailsWithoutLeavingATable_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing index") << "no-index"
                                       << "t.index: no such file";
        QTest::newRow("missing dictionary") << "no-dict"
                                            << "t.dict.dz: no such file";
        QTest::newRow("malformed index line") << "bad-line"
                                              << "t.index:2: not a dictd index line";
        QTest::newRow("entry beyond the end") << "beyond"
                                              << "beyond the end";
        QTest::newRow("not gzip") << "not-gzip"
                                  << "not a dictzip";
        QTest::newRow("cut short") << "truncated"
                                   << "cut short";
        QTest::newRow("damaged chunk") << "corrupt"
                                       << "damaged";
    }

    void badInputFailsWithoutLeavingATable()
    {
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const Dictionary d = sample();
        QByteArray index = d.index;
        QByteArray dz = dictzip(d.text, 16);
        if (damage == "bad-line")
            index.replace("00databaseurl\t", "00databaseurl ");
        if (damage == "beyond")
            index += "zz\tA\tzzzz\n";
        if (damage == "not-gzip")
            dz = "plain text";
        if (damage == "truncated")
            dz.chop(40);
        if (damage == "corrupt")
            dz[dz.size() - 30] = char(dz[dz.size() - 30] ^ 0x5a);
        if (damage != "no-index")
            writeFile(dir.filePath("t.index"), index);
        if (damage != "no-dict")
            writeFile(dir.filePath("t.dict.dz"), dz);
        // Exit code 1 is expected in every case. No file matching *.db* and no hidden *tmp file
        // may remain afterwards.
        QCOMPARE(run(importDictd(dir.path(), "x.db")), 1);
        QVERIFY2(m_err.contains(expected), qPrintable(m_err));
        QCOMPARE(QDir(dir.path()).entryList({"*.db*", ".*tmp"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void aTableThatIsOneOfItsSourcesIsRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("source");
        QTest::newRow("the index") << "t.index"
                                   << "t.index";
        QTest::newRow("the text") << "t.dict.dz"
                                  << "t.dict.dz";
        QTest::newRow("a link to the index") << "link.db"
                                             << "t.index";
        QTest::newRow("a hard link to the text") << "hard.db"
                                                 << "t.dict.dz";
        QTest::newRow("the index through a linked folder") << "via/t.index"
                                                           << "t.index";
        QTest::newRow("a table whose journal is the index") << "t"
                                                            << "t.index";
    }

    void aTableThatIsOneOfItsSourcesIsRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, source);
        QTemporaryDir dir;
        writeSampleDictd(dir.path());
        // The index also goes by the name of a journal beside the table "t".
        QVERIFY(hardLink(dir.filePath("t.index"), dir.filePath("t-journal")));
        QVERIFY(QFile::link(dir.filePath("t.index"), dir.filePath("link.db")));
        QVERIFY(hardLink(dir.filePath("t.dict.dz"), dir.filePath("hard.db")));
        // A symbolic link to the folder lets the index be reached by a second path, via/t.index.
        QVERIFY(QFile::link(dir.path(), dir.filePath("via")));
        verifyOwnSourceRefused(importDictd(dir.path(), table), dir.path(), dir.filePath(table),
                               dir.filePath(source));
    }

    // A headword or text in the second entry that is not UTF-8; the error names the file,
    // the entry and the offset of the byte in the file (in the text for the .dict.dz).
    void textThatIsNotUtf8StopsTheImportUnlessItsEncodingIsGiven_data()
    {
        QTest::addColumn<QByteArray>("headword");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("badIn");
        QTest::addColumn<QString>("expected");
        // %index, %text and %at are placeholders that the test replaces with the real paths and
        // the byte offset.
        const QString notUtf8 = "is not UTF-8; give the dictionary's encoding with --encoding";
        QTest::newRow("Latin-1 headword")
            << QByteArray("a prop\xf3sito") << QByteArray("a prop\xf3sito\nby the way\n") << QString()
            << "index"
            << "%index:2: the headword 'a prop\uFFFDsito': byte 0xf3 at offset %at " + notUtf8;
        QTest::newRow("Latin-1 translation")
            << QByteArray("nino") << QByteArray("nino\nni\xf1o\n") << QString() << "text"
            << "%text: the entry of 'nino' (%index:2): byte 0xf1 at offset %at " + notUtf8;
        QTest::newRow("an overlong sequence")
            << QByteArray("slash") << QByteArray("slash\n\xc0\xaf\n") << QString() << "text"
            << "%text: the entry of 'slash' (%index:2): byte 0xc0 at offset %at " + notUtf8;
        QTest::newRow("a surrogate")
            << QByteArray("x\xed\xa0\x80") << QByteArray("x\nx\n") << QString() << "index"
            << "%index:2: the headword 'x\uFFFD\uFFFD\uFFFD': byte 0xed at offset %at " + notUtf8;
        QTest::newRow("both, in the encoding given")
            << QByteArray("a prop\xf3sito") << QByteArray("a prop\xf3sito\nby the way\n") << "ISO-8859-1"
            << QString() << QStringLiteral("a propósito=by the way");
        QTest::newRow("a byte the encoding given lacks")
            << QByteArray("caf\x81") << QByteArray("caf\x81\ncoffee\n") << "1252"
            << "index"
            << "%index:2: the headword 'caf\uFFFD': byte 0x81 at offset %at is neither UTF-8 nor a character "
               "of CP1252; give the right encoding with --encoding";
        QTest::newRow("UTF-8 stays UTF-8 beside the encoding given")
            << QByteArray("ni\xc3\xb1o") << QByteArray("ni\xc3\xb1o\nboy\n") << "ISO-8859-1" << QString()
            << QStringLiteral("niño=boy");
        QTest::newRow("a replacement character written in UTF-8")
            << QByteArray("x\xef\xbf\xbdy") << QByteArray("x\xef\xbf\xbdy\nunknown\n") << QString()
            << QString() << QStringLiteral("x\uFFFDy=unknown");
    }

    void textThatIsNotUtf8StopsTheImportUnlessItsEncodingIsGiven()
    {
        QFETCH(QByteArray, headword);
        QFETCH(QByteArray, text);
        QFETCH(QString, encoding);
        QFETCH(QString, badIn);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const Dictionary d = dictionary({{"casa", "casa\nhouse\n"}, {headword, text}});
        writeFile(dir.filePath("t.index"), d.index);
        writeFile(dir.filePath("t.dict.dz"), dictzip(d.text, 16));
        QStringList arguments = importDictd(dir.path(), "x.db");
        if (!encoding.isEmpty())
            arguments << "--encoding" << encoding;
        const int code = run(arguments);
        // An empty badIn means the import must succeed, and expected is then the one record the
        // second entry must yield.
        if (badIn.isEmpty()) {
            QCOMPARE(code, 0);
            // Records come in dictionary order, which is not the concern here.
            QStringList stored = records(dir.path(), "x.db");
            QStringList wanted{"casa=house", expected};
            stored.sort();
            wanted.sort();
            QCOMPARE(stored, wanted);
            return;
        }
        QCOMPARE(code, 1);
        // In each case the first byte beyond ASCII is the bad one.
        const QByteArray& in = badIn == "index" ? d.index : d.text;
        const auto at =
            std::find_if(in.begin(), in.end(), [](char c) { return uchar(c) >= 0x80; }) - in.begin();
        expected.replace("%index", dir.filePath("t.index"))
            .replace("%text", dir.filePath("t.dict.dz"))
            .replace("%at", QString::number(at));
        // The whole standard error output must match exactly, including the program's prefix and
        // the final newline.
        QCOMPARE(m_err, "velorin-db: " + expected + "\n");
        QCOMPARE(QDir(dir.path()).entryList({"*.db*", ".*tmp"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Enough text that the translations wait for their places in several ranges: headwords
    // in an order of their own, texts in another, headwords that share a text.
    void aLargeDictionaryKeepsEachHeadwordsTranslation()
    {
        QTemporaryDir dir;
        QList<QPair<QByteArray, QByteArray>> texts;
        QMap<QString, QString> expected;
        const QByteArray padding(3000, '.');
        for (int i = 0; i < 1500; ++i) {
            // 7919 shares no factor with 1500, so (i * 7919) % 1500 visits every number from 0 to
            // 1499 once, and all 1500 headwords differ. For example, i = 1 gives "Árbol 419".
            const QByteArray headword = (i % 3 == 0   ? "ñu "
                                         : i % 3 == 1 ? "Árbol "
                                                      : "nube ") +
                                        QByteArray::number((i * 7919) % 1500);
            // 3000 bytes of padding make each text longer than most of a 4096-byte chunk, so texts
            // cross chunk boundaries.
            texts.append({headword, headword + "\nmeaning of " + headword + "\n" + padding + "\n"});
            expected[QString::fromUtf8(headword)] =
                QString::fromUtf8("meaning of " + headword + "\n" + padding);
        }
        const Dictionary d = dictionary(texts);
        // The index lists the headwords in an order of its own, and another headword for every
        // tenth text, which keeps that text whole.
        QList<QByteArray> lines = d.index.split('\n');
        // split leaves an empty item after the final newline, and that item would otherwise become
        // an empty index line.
        lines.removeAll(QByteArray());
        // Reversing puts the index in the opposite order to the text.
        std::reverse(lines.begin(), lines.end());
        for (int i = 0; i < 1500; i += 10) {
            const qsizetype tab = lines[i].indexOf('\t');
            const QString shared = QString::fromUtf8(lines[i].left(tab));
            // mid(tab) keeps the tab, offset and length, so "otro i" points at exactly the same
            // text as line i.
            lines.append("otro " + QByteArray::number(i) + lines[i].mid(tab));
            // The shared text's first line names the other headword, so it is not dropped and
            // becomes the start of the translation. This adds 150 entries, 1650 in all.
            expected[QStringLiteral("otro %1").arg(i)] = shared + "\n" + expected[shared];
        }
        writeFile(dir.filePath("t.index"), lines.join('\n') + '\n');
        writeFile(dir.filePath("t.dict.dz"), dictzip(d.text, 4096));
        QCOMPARE(run(importDictd(dir.path(), "x.db")), 0);
        verifyDictionaryOrder(dir.filePath("x.db"), "Esp");
        const QStringList stored = records(dir.path(), "x.db");
        QCOMPARE(stored.size(), expected.size());
        for (const QString& record : stored) {
            // Headwords here contain no '=', and section('=', 1) keeps everything after the first
            // '='.
            const QString headword = record.section('=', 0, 0);
            QCOMPARE(record.section('=', 1), expected.value(headword));
        }
    }

    void aByteOrderMarkBeforeTheIndexIsSkipped()
    {
        QTemporaryDir dir;
        const Dictionary d = sample();
        // Three bytes are placed before the first index line. The import must skip them rather
        // than treat them as part of the first headword.
        writeFile(dir.filePath("t.index"), "\xef\xbb\xbf" + d.index);
        writeFile(dir.filePath("t.dict.dz"), dictzip(d.text, 16));
        QCOMPARE(run(importDictd(dir.path(), "x.db")), 0);
        // In dictionary order "a" comes first, and all five entries are present.
        QCOMPARE(records(dir.path(), "x.db").first(), QStringLiteral("a=/ˈa/\n1. at, to\n2. in"));
        QCOMPARE(records(dir.path(), "x.db").size(), 5);
    }

    void usageErrors()
    {
        // With no command at all, the tool exits with usage code 2.
        QCOMPARE(run({}), 2);
        QCOMPARE(run({"frobnicate"}), 2);
        QVERIFY(m_err.contains("unknown command 'frobnicate'"));
        // --headword without --translation is a usage error.
        QCOMPARE(run({"import-dictd", "a", "b", "c", "--headword", "Esp"}), 2);
        QVERIFY(m_err.contains("--translation is required"));
        // A count that is not a number is a usage error.
        QCOMPARE(run({"generate-dictionary", "many", "x.db"}), 2);
        QCOMPARE(run({"help"}), 0);
        // help exits with 0 and prints the usage on standard output.
        QVERIFY(m_out.contains("import-dictd INDEX DICT_DZ TABLE"));
    }

    void generatedDictionaryIsDeterministic()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("again"));
        QCOMPARE(run({"generate-dictionary", "2000", dir.filePath("a.db")}), 0);
        // The second table goes to another folder under the same name, so a byte-for-byte match
        // shows that nothing depends on the path or on a previous run.
        QCOMPARE(run({"generate-dictionary", "2000", dir.filePath("again/a.db")}), 0);
        verifyDictionaryOrder(dir.filePath("a.db"), "Esp");
        QFile a(dir.filePath("a.db"));
        QFile b(dir.filePath("again/a.db"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
        Table table;
        openTable(table, dir.path(), "a.db");
        QCOMPARE(table.recordCount(), 2000);
        int nonAscii = 0;
        for (int row = 0; row < table.recordCount(); ++row) {
            const QString word = table.valueAt(row, 0).toString();
            if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.unicode() > 127; }))
                ++nonAscii;
        }
        // Some headwords must carry letters beyond ASCII and others must not: more than 100 and
        // fewer than 1500 of 2000.
        QVERIFY(nonAscii > 100 && nonAscii < 1500);
    }

    void clinicTablesHaveTheirLayoutAndIndex()
    {
        QTemporaryDir dir;
        QCOMPARE(run({"create-clinic", dir.path(), "--patients", "12"}), 0);
        Table patients;
        openTable(patients, dir.path(), "HASTA.DB");
        QCOMPARE(patients.fieldCount(), 52);
        QCOMPARE(patients.recordCount(), 12);
        QCOMPARE(patients.field(0)->dataType(), FieldType::Integer);
        QCOMPARE(patients.fieldByName("PNO")->dataType(), FieldType::Number);
        QCOMPARE(patients.fieldByName("OZGECMISI")->size(), 200);
        QCOMPARE(patients.fieldByName("TARIHI")->dataType(), FieldType::DateTime);
        QCOMPARE(patients.fieldNames().last(), QStringLiteral("RANDEVUNO"));
        QString names;
        for (int row = 0; row < patients.recordCount(); ++row)
            names += patients.valueAt(row, 2).toString() + patients.valueAt(row, 3).toString();
        // Every one of these letters must appear somewhere in columns 2 and 3 of the generated
        // patients.
        for (const QChar c : QStringLiteral("çğıİöşü"))
            QVERIFY2(names.contains(c), qPrintable(QString(c)));

        Table exams;
        openTable(exams, dir.path(), "YAPGEREK.DB", "pn1");
        QCOMPARE(exams.fieldCount(), 21);
        QCOMPARE(exams.field(0)->dataType(), FieldType::AutoIncrement);
        QCOMPARE(exams.fieldByName("SOYADI")->size(), 30);
        QCOMPARE(exams.fieldByName("ONAY")->size(), 1);
        // More exam records than patients are expected from 12 patients.
        QVERIFY(exams.recordCount() > 12);

        // Existing tables may hold real records: never replaced.
        QCOMPARE(run({"create-clinic", dir.path()}), 1);
        QVERIFY(m_err.contains("already exists"));
    }

    void clinicFolderIsMadeWhenMissing()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("home/.local/share/velorin/dorhasta");
        // All the missing folders along the path are created.
        QCOMPARE(run({"create-clinic", folder, "--patients", "3"}), 0);
        QVERIFY(QFileInfo(folder + "/HASTA.DB").isFile());
        QVERIFY(QFileInfo(folder + "/YAPGEREK.DB").isFile());

        writeFile(dir.filePath("plain"), "not a folder");
        // A regular file in the path makes the folder impossible to create, so the command fails
        // with exit code 1.
        QCOMPARE(run({"create-clinic", dir.filePath("plain/dorhasta")}), 1);
        QVERIFY2(m_err.contains("cannot be created"), qPrintable(m_err));
    }
};

VELORIN_TEST_MAIN_CORE(TestVelorinDbTool)
#include "test_VelorinDbTool.moc"
