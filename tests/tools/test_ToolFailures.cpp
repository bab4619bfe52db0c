// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// velorin-db run as its own process under the limits that make it fail: memory, file size,
// a rival process and a folder it may not write. Every failure ends with a message and a
// non-zero exit and leaves no table file behind.
#include "DictzipFile.h"
#include "ImportCommands.h"
#include "ReachableTool.h"
#include "Sanitizers.h"
#include "TestMain.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <QTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velorin::tests;

namespace {

// Holds the outcome of one tool process. After a timeout, exitCode stays -1, crashed stays false,
// and err holds the timeout message.
struct Run
{
    int exitCode = -1;
    bool crashed = false;
    QString err;
};

// Starts the program and waits up to timeout milliseconds for it to end. inChild runs in the child
// after fork and before exec. Limits it sets therefore bind only the tool, never the test process.
Run runTool(const QStringList& arguments, const std::function<void()>& inChild = {}, int timeout = 120'000,
            const QString& program = QStringLiteral(VELORIN_DB))
{
    QProcess process;
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    Run run;
    // On timeout the child is killed and reaped, so no process outlives the test.
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("still running after %1 ms").arg(timeout);
        return run;
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    // Only stderr is kept, since every check here is about the error message.
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The soft and hard limits are set to the same value, so the child cannot raise the soft limit
// again. Under AddressSanitizer the address-space limit is skipped, because ASan reserves far more
// virtual memory than any such limit allows.
void limit(int resource, rlim_t bytes)
{
    if (resource == RLIMIT_AS && velorin::testing::kAddressSanitizer)
        return;
    const rlimit value{bytes, bytes};
    setrlimit(resource, &value);
}

QStringList tableFiles(const QString& folder)
{
    // The patterns match table files in either case, their side files such as x.db-journal, and
    // hidden temporary files. A half-written file under another name therefore also counts as left
    // behind.
    return QDir(folder).entryList({"*.db*", "*.DB*", ".*tmp*"}, QDir::Files | QDir::Hidden);
}

// The run failed as it should: exit code 1, an error that begins with `start`, and no table
// file left in `folder`.
void verifyFailedCleanly(const Run& run, const QString& start, const QString& folder)
{
    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(start), qPrintable(run.err));
    QCOMPARE(tableFiles(folder), QStringList());
}

// A gzip stream (no dictzip chunk table) that inflates to `mebibytes` MiB of zeros from
// about a thousandth of that: one fully flushed block of zeros repeated. Its trailer claims
// `declared` bytes, or the true size.
QByteArray zeroBomb(int mebibytes, qint64 declared = -1)
{
    // Negative window bits give raw deflate with no zlib header. The gzip header and trailer are
    // written by hand below.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray block(1 << 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(block.data());
    stream.avail_out = uInt(block.size());
    // The 1 MiB of zeros is compressed once. Z_FULL_FLUSH ends the output on a byte boundary and
    // resets the dictionary. The block can then be appended any number of times, and each copy
    // inflates to 1 MiB on its own.
    deflate(&stream, Z_FULL_FLUSH);
    // Only the bytes deflate wrote are kept. The 64 KiB buffer is far larger than the compressed
    // block.
    block.truncate(block.size() - int(stream.avail_out));
    deflateEnd(&stream);
    // This is the 10-byte gzip header: magic, deflate method and no flags. The six zero bytes are
    // the modification time, extra flags and OS.
    QByteArray file("\x1f\x8b\x08\x00", 4);
    file.append(QByteArray(6, '\0'));
    for (int i = 0; i < mebibytes; ++i)
        file.append(block);
    file.append("\x03\x00", 2); // an empty final block
    // The CRC field is written as 0.
    put32(file, 0);
    // The size field holds the uncompressed size, by default mebibytes << 20. For example, 64
    // gives 67108864 and 1024 gives 1073741824.
    put32(file, declared < 0 ? quint32(mebibytes) << 20 : quint32(declared));
    return file;
}

// Writes the most significant byte first, the byte order of the offsets and sizes in a StarDict
// .idx.
void putBig32(QByteArray& out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xff));
}

// A StarDict dictionary of one word, "casa", whose text is "house".
void writeStarDict(const QString& base)
{
    // The entry is the word with its NUL, a 32-bit offset 0 and a size 5 into .dict. That is 5 + 4
    // + 4 = 13 bytes, the idxfilesize the .ifo states.
    QByteArray idx("casa", 5);
    putBig32(idx, 0);
    putBig32(idx, 5);
    writeFile(base + ".ifo", "StarDict's dict ifo file\nversion=2.4.2\nwordcount=1\nidxfilesize=13\n"
                             "sametypesequence=m\n");
    writeFile(base + ".idx", idx);
    writeFile(base + ".dict", "house");
}

} // namespace

class TestToolFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizesClaimedByTheFileAreCheckedUnderAMemoryLimit_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailer claims 4 GiB") << "4GiB"
                                              << "the sizes in the file do not agree";
        QTest::newRow("trailer claims one chunk more") << "chunk-more"
                                                       << "the sizes in the file do not agree";
        QTest::newRow("trailer claims less than the chunks before the last")
            << "less"
            << "the sizes in the file do not agree";
        QTest::newRow("chunk table claims more than the file holds") << "big-chunk"
                                                                     << "the file is cut short";
        QTest::newRow("plain gzip inflating beyond the memory limit") << "bomb"
                                                                      << "velorin-db: out of memory";
    }

    void sizesClaimedByTheFileAreCheckedUnderAMemoryLimit()
    {
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        // This row relies on the address-space limit, which limit() skips under AddressSanitizer,
        // so the row is skipped there as well.
        if (damage == "bomb")
            VELORIN_SKIP_UNDER_ADDRESS_SANITIZER();
        QTemporaryDir dir;
        const Dictionary d = sample();
        QByteArray dz = dictzip(d.text, 16);
        // A gzip stream ends with the 4-byte uncompressed size, so setSize overwrites the last
        // four bytes.
        const qsizetype sizeAt = dz.size() - 4;
        const auto setSize = [&](quint32 size) {
            QByteArray trailer;
            put32(trailer, size);
            dz.replace(sizeAt, 4, trailer);
        };
        if (damage == "4GiB")
            setSize(0xffffffffU);
        if (damage == "chunk-more")
            setSize(quint32(d.text.size() + 16));
        if (damage == "less")
            setSize(quint32(d.text.size() - 40));
        if (damage == "big-chunk") {
            // The first chunk's size in the chunk table, after the version, length and count.
            dz[22] = char(0xff);
            dz[23] = char(0xff);
        }
        // The stream inflates to 1024 MiB, and its trailer states that true size. Only the 768 MiB
        // address-space limit can stop it.
        if (damage == "bomb")
            dz = zeroBomb(1024);
        writeFile(dir.filePath("t.index"), d.index);
        writeFile(dir.filePath("t.dict.dz"), dz);
        // rlim_t(768) << 20 is 805306368 bytes of address space for the child.
        const Run run = runTool(importDictd(dir.path(), "x.db"), [] { limit(RLIMIT_AS, rlim_t(768) << 20); });
        // Besides the message and exit code, no x.db or temporary file may be left in the folder.
        verifyFailedCleanly(run, "velorin-db: ", dir.path());
        QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    }

    // A device, a pipe or a folder in the place of a source never ends or never starts: it
    // is refused before anything is read from it.
    void sourcesThatAreNotRegularFilesAreRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kind");
        QTest::newRow("dictd text from /dev/zero") << "import-dictd"
                                                   << "t.dict.dz"
                                                   << "device";
        QTest::newRow("dictd index a pipe") << "import-dictd"
                                            << "t.index"
                                            << "pipe";
        QTest::newRow("dictd index a folder") << "import-dictd"
                                              << "t.index"
                                              << "folder";
        QTest::newRow("StarDict text from /dev/zero") << "import-stardict"
                                                      << "d.dict"
                                                      << "device";
        QTest::newRow("StarDict .ifo a pipe") << "import-stardict"
                                              << "d.ifo"
                                              << "pipe";
        QTest::newRow("StarDict index from /dev/zero") << "import-stardict"
                                                       << "d.idx"
                                                       << "device";
    }

    void sourcesThatAreNotRegularFilesAreRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, source);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        writeSampleDictd(dir.path());
        writeStarDict(dir.filePath("d"));
        const QString path = dir.filePath(source);
        // The sample source is removed and replaced, under the same name, by a symlink to
        // /dev/zero, a FIFO or a folder.
        QVERIFY(QFile::remove(path));
        if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", path));
        if (kind == "pipe")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(source));
        const QStringList arguments =
            command == "import-dictd" ? importDictd(dir.path(), "x.db") : importStarDict(dir.path(), "x.db");
        // The timeout is shortened to 20 s. A tool that opened the FIFO or read /dev/zero would
        // block or run on, and end with "still running" instead of the expected message.
        const Run run = runTool(
            arguments, [] { limit(RLIMIT_AS, rlim_t(768) << 20); }, 20'000);
        // For example, "velorin-db: <dir>/t.index: not a regular file (a pipe)", with the path as
        // the test built it.
        verifyFailedCleanly(run, QStringLiteral("velorin-db: %1: not a regular file (a %2)").arg(path, kind),
                            dir.path());
    }

    // Sizes the files declare bound what is inflated, however much more the data holds: here
    // 64 MiB of zeros behind sizes of a few bytes.
    void readsStopAtTheSizesTheFilesDeclare_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain gzip text beyond its trailer's size")
            << "import-dictd"
            << "t.dict.dz: the sizes in the file do not agree";
        QTest::newRow("StarDict .idx.gz beyond idxfilesize")
            << "import-stardict"
            << "d.idx.gz: the sizes in the file do not agree";
    }

    void readsStopAtTheSizesTheFilesDeclare()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const Dictionary d = sample();
        writeFile(dir.filePath("t.index"), d.index);
        // The dictd trailer claims d.text.size() bytes, and the StarDict .idx.gz claims 13, the
        // idxfilesize in the .ifo. Both streams actually inflate to 64 MiB.
        writeFile(dir.filePath("t.dict.dz"), zeroBomb(64, d.text.size()));
        writeStarDict(dir.filePath("d"));
        // With d.idx removed, only d.idx.gz is there to supply the index.
        QVERIFY(QFile::remove(dir.filePath("d.idx")));
        writeFile(dir.filePath("d.idx.gz"), zeroBomb(64, 13));
        const QStringList arguments =
            command == "import-dictd" ? importDictd(dir.path(), "x.db") : importStarDict(dir.path(), "x.db");
        // The error must begin with the full path of the file whose sizes disagree.
        verifyFailedCleanly(runTool(arguments), "velorin-db: " + dir.path() + "/" + expected, dir.path());
    }

    void sameFieldNameTwiceLeavesNoFile_data()
    {
        QTest::addColumn<QString>("headword");
        QTest::addColumn<QString>("translation");
        QTest::newRow("same name") << "Esp"
                                   << "Esp";
        QTest::newRow("same name in another case") << "Esp"
                                                   << "esp";
    }

    void sameFieldNameTwiceLeavesNoFile()
    {
        QFETCH(QString, headword);
        QFETCH(QString, translation);
        QTemporaryDir dir;
        writeSampleDictd(dir.path());
        // The headword and translation fields get the same name, once equal and once differing
        // only in case. Either way the run must fail, name x.db and leave no file.
        const Run run = runTool(importDictd(dir.path(), "x.db", headword, translation));
        verifyFailedCleanly(run, "velorin-db: ", dir.path());
        QVERIFY2(run.err.contains("x.db"), qPrintable(run.err));
    }

    // Each file may grow only to a limit: below both tables, between the smaller and the
    // larger, above both. Either both tables are there or neither, never one alone.
    void clinicTablesAppearTogetherOrNotAtAll_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("below both") << 0.3 << false;
        QTest::newRow("between the two") << 1.0 << false;
        QTest::newRow("above both") << 3.0 << true;
    }

    void clinicTablesAppearTogetherOrNotAtAll()
    {
        QFETCH(double, share);
        QFETCH(bool, succeeds);
        QTemporaryDir full;
        // A run without limits measures the real sizes of both files for 400 patients. The limits
        // below are derived from these sizes.
        QCOMPARE(runTool({"create-clinic", full.path(), "--patients", "400"}).exitCode, 0);
        const qint64 hasta = QFileInfo(full.filePath("HASTA.DB")).size();
        const qint64 yapgerek = QFileInfo(full.filePath("YAPGEREK.DB")).size();
        QVERIFY2(yapgerek > hasta + 8192, "the examination table is the larger one");
        // Share 0.3 allows 30% of HASTA's size, and share 3.0 allows three times it. Share 1.0
        // takes the midpoint instead, which the check above puts at least 4096 bytes past HASTA.
        // For example, 40000 and 120000 bytes give a limit of 80000.
        const auto bytes = rlim_t(share == 1.0 ? (hasta + yapgerek) / 2 : qint64(double(hasta) * share));

        QTemporaryDir dir;
        const Run run = runTool({"create-clinic", dir.path(), "--patients", "400"}, [bytes] {
            // Going past RLIMIT_FSIZE raises SIGXFSZ, which kills a process by default. With the
            // signal ignored, the write fails with EFBIG instead, and the tool can report it.
            std::signal(SIGXFSZ, SIG_IGN);
            limit(RLIMIT_FSIZE, bytes);
        });
        QVERIFY2(!run.crashed, qPrintable(run.err));
        if (succeeds) {
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(tableFiles(dir.path()), QStringList({"HASTA.DB", "YAPGEREK.DB"}));
            return;
        }
        verifyFailedCleanly(run, "velorin-db: ", dir.path());
        // Nothing is left in the way of a second try.
        QCOMPARE(runTool({"create-clinic", dir.path(), "--patients", "400"}).exitCode, 0);
    }

    void twoRunsAtOnceLeaveOneWinner_data()
    {
        QTest::addColumn<int>("patients");
        QTest::newRow("400 patients") << 400;
        QTest::newRow("1500 patients") << 1500;
    }

    void twoRunsAtOnceLeaveOneWinner()
    {
        QFETCH(int, patients);
        QTemporaryDir dir;
        const QStringList arguments{"create-clinic", dir.path(), "--patients", QString::number(patients)};
        QProcess first;
        QProcess second;
        // Both processes start before either is waited for, so they race on the same empty folder.
        first.start(QStringLiteral(VELORIN_DB), arguments);
        second.start(QStringLiteral(VELORIN_DB), arguments);
        QVERIFY(first.waitForFinished(120'000));
        QVERIFY(second.waitForFinished(120'000));
        const QList<int> codes{first.exitCode(), second.exitCode()};
        // Exactly one run must succeed and exactly one must exit with 1.
        QCOMPARE(codes.count(0), 1);
        QCOMPARE(codes.count(1), 1);
        QProcess& loser = codes[0] == 1 ? first : second;
        const QString err = QString::fromUtf8(loser.readAllStandardError());
        // The loser must report HASTA.DB as already existing. The folder must end up holding
        // exactly the winner's two files.
        QVERIFY2(err.contains("HASTA.DB") && err.contains("already exists"), qPrintable(err));
        QCOMPARE(tableFiles(dir.path()), QStringList({"HASTA.DB", "YAPGEREK.DB"}));
    }

    void folderThatCannotBeWrittenIsNamed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("import-dictd") << QStringList{"import-dictd", "t.index", "t.dict.dz",     "out/x.db",
                                                     "--headword",   "Esp",     "--translation", "Eng"};
        QTest::newRow("generate-dictionary") << QStringList{"generate-dictionary", "10", "out/x.db"};
        QTest::newRow("create-clinic") << QStringList{"create-clinic", "out"};
    }

    void folderThatCannotBeWrittenIsNamed()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("out"));
        writeSampleDictd(dir.path());
        // mkdtemp, which QTemporaryDir uses, creates the folder readable only by its owner. Others
        // get read and search rights on it and on both sources, so user nobody can reach them.
        for (const QString& path : {dir.path(), dir.filePath("t.index"), dir.filePath("t.dict.dz")})
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ExeOther);
        // out can be searched by others but written only by its owner, so user nobody can enter it
        // but cannot create files there.
        QFile::setPermissions(dir.filePath("out"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther);
        // Arguments that name files, or the out folder, become paths in the temporary folder.
        // Values such as "10", "Esp" and the option names have no dot and stay as they are.
        for (QString& argument : arguments)
            if (argument.contains('.') || argument == "out")
                argument = dir.filePath(argument);
        // Permissions do not bind root: the tool runs as user nobody, from a copy that user can reach.
        const ReachableTool tool;
        QVERIFY(!tool.path().isEmpty());
        const Run run = runTool(
            arguments,
            [] {
                // The group is dropped before the user, because after setuid the process could no
                // longer change its group. Exit code 99 tells the test that the drop failed.
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(99);
            },
            120'000, tool.path());
        // If the child could not become nobody, the tool never ran, so the test is skipped rather
        // than failed.
        if (run.exitCode == 99)
            QSKIP("cannot drop to user nobody");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(
            run.err.contains(
                QStringLiteral("cannot write in the folder %1: Permission denied").arg(dir.filePath("out"))),
            qPrintable(run.err));
        // The failure must leave nothing in out, including hidden temporary files.
        QCOMPARE(tableFiles(dir.filePath("out")), QStringList());
    }
};

VELORIN_TEST_MAIN_CORE(TestToolFailures)
#include "test_ToolFailures.moc"
