// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// The engine's failure paths: files it cannot use, permissions, a closed table, a locked or
// full file, a record left pending when the table goes away. Each ends with a message that
// names the cause, and nothing stored is lost or damaged.
#include "ClinicFixture.h"
#include "ErrorOf.h"
#include "LinkedClinicTables.h"
#include "db/DataSource.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "runtime/EDatabaseError.h"

#include "Sanitizers.h"
#include "TestMain.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QTest>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using velorin::db::DataSetState;
using velorin::db::Table;

using velorin::tests::errorOf;

namespace {

// Returns empty when the file cannot be opened, so a missing file compares equal to an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The owner gets full rights and others get exactly what is passed. The group gets nothing.
void allowOthers(const QString& path, QFileDevice::Permissions others)
{
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | others);
}

// exitCode stays -1 when the helper did not finish in time or did not exit normally.
struct HelperRun
{
    int exitCode = -1;
    QString output;
};

// inChild runs in the child process before the helper starts. The helper is the binary whose path
// DB_WRITER_HELPER names.
HelperRun runHelper(const QStringList& arguments, const std::function<void()>& inChild = {})
{
    QProcess helper;
    if (inChild)
        helper.setChildProcessModifier(inChild);
    helper.start(QStringLiteral(DB_WRITER_HELPER), arguments);
    HelperRun run;
    // After 60 s the result is returned as it stands: exit code -1 and no output.
    if (!helper.waitForFinished(60'000))
        return run;
    run.exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    // Standard output comes first and standard error second, so tests compare lines from both
    // streams without their interleaving.
    run.output = QString::fromUtf8(helper.readAllStandardOutput() + helper.readAllStandardError());
    return run;
}

// Every file of a folder with its content.
QMap<QString, QByteArray> folderContents(const QString& path)
{
    // Regular files only, keyed by name. Any journal file is included, so a comparison also shows
    // whether a failed write left journal files behind.
    QMap<QString, QByteArray> contents;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files))
        contents.insert(name, contentOf(dir.filePath(name)));
    return contents;
}

} // namespace

class TestTableFailures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first three rows create tables whose schema the engine refuses. The last four use table
    // names that do not name a file directly inside the alias's folder.
    void filesTheEngineCannotUse_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unsupported column type")
            << "b.db"
            << "CREATE TABLE b (Esp VARCHAR(10), Picture BLOB)"
            << "the field 'Picture' has the type 'BLOB', which is none of INTEGER, DOUBLE, VARCHAR(n), "
               "TIMESTAMP, TEXT";
        QTest::newRow("column without a type")
            << "u.db"
            << "CREATE TABLE u (Esp)"
            << "the field 'Esp' has the type '', which is none of INTEGER, "
               "DOUBLE, VARCHAR(n), TIMESTAMP, TEXT";
        QTest::newRow("declared WITHOUT ROWID")
            << "w.db"
            << "CREATE TABLE w (Esp VARCHAR(10) PRIMARY KEY, Eng TEXT) WITHOUT ROWID"
            << "the table 'w' is declared WITHOUT ROWID, which is not supported";
        QTest::newRow("name with a folder") << "sub/d.db"
                                            << ""
                                            << "a table name names a file in the alias's folder";
        QTest::newRow("name leading out of the folder") << "../d.db"
                                                        << ""
                                                        << "a table name names a file in the alias's folder";
        QTest::newRow("absolute path") << "/etc/passwd"
                                       << ""
                                       << "a table name names a file in the alias's folder";
        QTest::newRow("parent folder") << ".."
                                       << ""
                                       << "a table name names a file in the alias's folder";
    }

    // sub/d.db holds a valid table, so refusing "sub/d.db" must come from the name itself and not
    // from a missing file. An empty sql means no file is created for that name.
    void filesTheEngineCannotUse()
    {
        QFETCH(QString, tableName);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        SqlFixture fx;
        fx.dictionary(QStringLiteral("d.db"), {"uno"});
        QVERIFY(QDir(fx.path()).mkdir(QStringLiteral("sub")));
        SqlFixture::runSql(fx.filePath(QStringLiteral("sub/d.db")),
                           QStringLiteral("CREATE TABLE d (Esp TEXT)"));
        if (!sql.isEmpty())
            fx.run(tableName, sql);
        Table table;
        fx.setUp(table, tableName);
        QSignalSpy active(&table, &Table::activeChanged);
        QCOMPARE(errorOf([&] { table.open(); }),
                 QStringLiteral("Cannot open table '%1' of alias 'test': %2").arg(tableName, expected));
        QVERIFY(!table.active());
        QCOMPARE(table.fieldCount(), 0);
        // A refused open leaves no fields and never reports the table active.
        QCOMPARE(active.count(), 0);
    }

    // As user nobody, since permissions do not bind root.
    void permissionsAreNamed_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder that cannot be searched") << "folder"
                                                        << "permission denied for the alias's folder '%1'";
        QTest::newRow("file that cannot be read") << "file"
                                                  << "permission denied for the file '%1/YAPGEREK.DB'";
    }

    // In the "folder" case others get no rights, so the folder cannot be searched. In the "file"
    // case the folder stays open to others but the table file is readable only by its owner.
    void permissionsAreNamed()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        ClinicFixture fx;
        allowOthers(fx.path(), what == "folder" ? QFileDevice::Permissions()
                                                : QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile::setPermissions(fx.filePath("YAPGEREK.DB"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const HelperRun run = runHelper({"open", fx.path(), "YAPGEREK.DB"});
        // The test takes exit code 3 from the helper to mean it could not switch to user nobody.
        if (run.exitCode == 3)
            QSKIP("cannot drop to user nobody");
        // The helper exits 0 even when the open fails. It prints the error message, which is what
        // gets compared.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(
            run.output.trimmed(),
            QStringLiteral("Cannot open table 'YAPGEREK.DB' of alias 'ro': %1").arg(expected.arg(fx.path())));
    }

    // A clinic folder the user may only read: the table browses, and a write is refused
    // with the record kept pending and the file untouched.
    void readOnlyFolderBrowsesAndRefusesWrites_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("write-ahead log") << "WAL";
        QTest::newRow("rollback journal") << "DELETE";
    }

    // Runs under both journal modes, since each one writes different files beside the table.
    void readOnlyFolderBrowsesAndRefusesWrites()
    {
        QFETCH(QString, journal);
        ClinicFixture fx;
        fx.run(QStringLiteral("YAPGEREK.DB"), QStringLiteral("PRAGMA journal_mode=%1").arg(journal));
        const QString file = fx.filePath(QStringLiteral("YAPGEREK.DB"));
        const QByteArray before = contentOf(file);
        // The file becomes read-only for everyone. The folder is readable and searchable but not
        // writable, so no journal file can be created in it.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        allowOthers(fx.path(), QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile::setPermissions(fx.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther);
        const HelperRun run = runHelper({"readonly", fx.path()});
        // Gives the owner write rights on the folder again right after the helper ends, before any
        // check can return early.
        allowOthers(fx.path(), QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (run.exitCode == 3)
            QSKIP("cannot drop to user nobody");
        QCOMPARE(run.exitCode, 0);
        // The helper prints the record count, the refusal of its write, and then the table's state
        // after that refusal.
        QCOMPARE(run.output.split('\n', Qt::SkipEmptyParts),
                 QStringList({QStringLiteral("records 3"),
                              QStringLiteral("Cannot store the record in table 'YAPGEREK.DB' of alias 'ro': "
                                             "the table is read-only: its file or folder cannot be written; "
                                             "the record is still pending"),
                              QStringLiteral("pending")}));
        // The file's bytes are unchanged, and no journal or other file has appeared beside the two
        // tables.
        QCOMPARE(contentOf(file), before);
        QCOMPARE(QDir(fx.path()).entryList(QDir::Files), QStringList({"HASTA.DB", "YAPGEREK.DB"}));
    }

    void closedTableRefusesEveryOperation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("openedBefore");
        // Ten operations, each tried on a table never opened and on one opened and closed: 20
        // rows.
        for (const char* operation : {"first", "prior", "next", "last", "moveToRow", "edit", "insert",
                                      "append", "post", "deleteRecord"}) {
            QTest::addRow("%s, never opened", operation) << QString::fromLatin1(operation) << false;
            QTest::addRow("%s, closed", operation) << QString::fromLatin1(operation) << true;
        }
    }

    void closedTableRefusesEveryOperation()
    {
        QFETCH(QString, operation);
        QFETCH(bool, openedBefore);
        ClinicFixture fx;
        Table table;
        fx.setUp(table, QStringLiteral("YAPGEREK.DB"));
        if (openedBefore) {
            table.open();
            table.close();
        }
        const QHash<QString, std::function<void()>> operations{
            {"first", [&] { table.first(); }},
            {"prior", [&] { table.prior(); }},
            {"next", [&] { table.next(); }},
            {"last", [&] { table.last(); }},
            {"moveToRow", [&] { table.moveToRow(0); }},
            {"edit", [&] { table.edit(); }},
            {"insert", [&] { table.insert(); }},
            {"append", [&] { table.append(); }},
            {"post", [&] { table.post(); }},
            {"deleteRecord", [&] { table.deleteRecord(); }},
        };
        QSignalSpy state(&table, &Table::stateChanged);
        QSignalSpy current(&table, &Table::currentChanged);
        const QString message = errorOf(operations.value(operation));
        // Some operations may fail on the table's state before checking whether it is open, so
        // either message is accepted.
        QVERIFY2(
            message.contains(QStringLiteral("closed dataset (table 'YAPGEREK.DB' of alias 'dorhasta')")) ||
                message == QStringLiteral("Dataset not in edit or insert mode"),
            qPrintable(message));
        // The refusal sends no state or current-record signal, and the file still holds its 3
        // records.
        QCOMPARE(table.state(), DataSetState::Inactive);
        QCOMPARE(state.count(), 0);
        QCOMPARE(current.count(), 0);
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT count(*) FROM YAPGEREK")),
                 QStringList{"3"});
    }

    void deleteRefusedByALockedFileKeepsTheRecord()
    {
        ClinicFixture fx;
        Table table;
        fx.setUp(table, QStringLiteral("YAPGEREK.DB"));
        table.open();
        table.next();
        QProcess locker;
        // The helper holds a lock in the folder and prints "locked" once it has it. The delete is
        // tried only after that line is read.
        locker.start(QStringLiteral(DB_WRITER_HELPER), {QStringLiteral("lock"), fx.path()});
        QVERIFY(locker.waitForReadyRead(10000));
        QCOMPARE(locker.readLine().trimmed(), QByteArray("locked"));
        QCOMPARE(errorOf([&] { table.deleteRecord(); }),
                 QStringLiteral("Cannot delete the record from table 'YAPGEREK.DB' of alias 'dorhasta': "
                                "the table is locked by another program"));
        // The refused delete keeps every record, the cursor on row 1, and Browse mode.
        QCOMPARE(table.recordCount(), 3);
        QCOMPARE(table.currentRow(), 1);
        QCOMPARE(table.state(), DataSetState::Browse);
        // Closing the helper's input ends it, and the test waits for it to finish. The retried
        // delete then succeeds.
        locker.closeWriteChannel();
        QVERIFY(locker.waitForFinished(10000));
        table.deleteRecord();
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT count(*) FROM YAPGEREK")),
                 QStringList{"2"});
    }

    // Files may grow only a little beyond their size now; posts go on until one fails.
    void fullDiskRefusesTheRecordAndKeepsTheStoredOnes_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("write-ahead log") << "WAL";
        QTest::newRow("rollback journal") << "DELETE";
    }

    void fullDiskRefusesTheRecordAndKeepsTheStoredOnes()
    {
        QFETCH(QString, journal);
        ClinicFixture fx;
        fx.run(QStringLiteral("YAPGEREK.DB"), QStringLiteral("PRAGMA journal_mode=%1").arg(journal));
        // The helper may grow the file to its current size plus 64 KiB. It posts records until one
        // is refused.
        const qint64 limit = QFileInfo(fx.filePath("YAPGEREK.DB")).size() + 64 * 1024;
        const HelperRun run = runHelper({"fill", fx.path(), QString::number(limit)});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // The first line is "stored N" with N above 0. mid(7) skips the word and its space.
        QVERIFY2(lines[0].startsWith("stored ") && lines[0].mid(7).toInt() > 0, qPrintable(run.output));
        QCOMPARE(lines[1], QStringLiteral("Cannot store the record in table 'YAPGEREK.DB' of alias 'full': "
                                          "the file cannot be written: the disk is full or the file has "
                                          "reached its size limit; the record is still pending"));
        QCOMPARE(lines[2], QStringLiteral("pending"));
        const int stored = lines[0].mid(7).toInt();
        // The file passes SQLite's integrity check and holds the fixture's 3 records plus every
        // reported store. For example, "stored 120" means 123 records.
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("PRAGMA integrity_check")),
                 QStringList{"ok"});
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT count(*) FROM YAPGEREK")),
                 QStringList{QString::number(3 + stored)});
    }

    // The file of an open table replaced or removed behind its back (a copy moved over it, a
    // restore, rm): a write would go to a file no one reads, or put this table's journal
    // onto another file. It is refused before anything is written, the record kept pending;
    // what was stored before goes to the file it belongs to, and opening again takes the file
    // now there.
    void replacedOrRemovedFileRefusesWrites_data()
    {
        // storedIn is the file where the earlier "k" record must end up, empty when that file is
        // gone. namesAtThePath lists the ADI values expected in whatever file is at the original
        // path, empty when none is there.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("storedIn");
        QTest::addColumn<QStringList>("namesAtThePath");

        QTest::newRow("replaced") << "replace"
                                  << "its file '%1' was replaced while the table was open"
                                  << "" << QStringList{"z"};
        QTest::newRow("removed") << "remove"
                                 << "its file '%1' was removed while the table was open"
                                 << "" << QStringList();
        QTest::newRow("moved away") << "move"
                                    << "its file '%1' was removed while the table was open"
                                    << "old.DB" << QStringList();
        // The fixture's three records plus "k". With only the journal files gone, the main file
        // keeps everything.
        QTest::newRow("journal removed") << "remove journal"
                                         << "its journal '%1-wal' was removed while the table was open"
                                         << "YAPGEREK.DB" << QStringList({"b", "a", "c", "k"});
    }

    void replacedOrRemovedFileRefusesWrites()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        QFETCH(QString, storedIn);
        QFETCH(QStringList, namesAtThePath);
        ClinicFixture fx;
        const QString path = fx.filePath(QStringLiteral("YAPGEREK.DB"));
        QTemporaryDir otherDir;
        const QString other = otherDir.filePath(QStringLiteral("YAPGEREK.DB"));
        // A second table with the same schema and a single record "z", which is moved over the
        // open table's file in the "replace" case.
        SqlFixture::runSql(other,
                           QStringLiteral("CREATE TABLE YAPGEREK (NO INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "ADI VARCHAR(5), PNO DOUBLE, SIKAYETI VARCHAR(150), TARIH "
                                          "TIMESTAMP); CREATE INDEX pn1 ON YAPGEREK (PNO);"
                                          "INSERT INTO YAPGEREK (ADI, PNO) VALUES ('z', 9);"));
        auto table = std::make_unique<Table>();
        fx.setUp(*table, QStringLiteral("YAPGEREK.DB"));
        table->open();
        // A record stored before the change, which must end up in the file it belongs to.
        table->append();
        table->fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("k"));
        table->post();

        // unlink removes only the directory entry. The table's open handle still refers to the old
        // file.
        const auto unlinkAt = [](const QString& name) { ::unlink(QFile::encodeName(name).constData()); };
        if (change == QLatin1String("replace")) {
            // After the rename, the path names a different file from the one the table has open.
            QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
        } else if (change == QLatin1String("remove")) {
            for (const char* ending : {"", "-wal", "-shm"})
                unlinkAt(path + QLatin1String(ending));
        } else if (change == QLatin1String("move")) {
            // A rename within the same folder: the stored data stays reachable under "old.DB".
            QVERIFY(QFile::rename(path, fx.filePath(QStringLiteral("old.DB"))));
        } else {
            unlinkAt(path + QStringLiteral("-wal"));
            unlinkAt(path + QStringLiteral("-shm"));
        }
        // Taken after the change, so comparing it later shows that the refused post wrote nothing
        // anywhere in the folder.
        const QMap<QString, QByteArray> before = folderContents(fx.path());

        table->append();
        table->fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("n"));
        QCOMPARE(errorOf([&] { table->post(); }),
                 QStringLiteral("Cannot store the record in table 'YAPGEREK.DB' of alias 'dorhasta': %1; the "
                                "record is still pending")
                     .arg(reason.arg(path)));
        // The refused record stays pending with the value set on it.
        QCOMPARE(table->state(), DataSetState::Insert);
        QCOMPARE(table->fieldByName(QStringLiteral("ADI"))->asString(), QStringLiteral("n"));
        QCOMPARE(folderContents(fx.path()), before);

        // The pending record is cancelled first so that destroying the table does not try to store
        // it again.
        table->cancel();
        table.reset();
        if (!storedIn.isEmpty()) {
            QCOMPARE(fx.query(storedIn, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
            QVERIFY(fx.query(storedIn, QStringLiteral("SELECT ADI FROM YAPGEREK")).contains("k"));
        }
        // Nothing of this table's journal is left to be applied to the file now at the path.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        // A file is at the path afterwards only in the "replaced" and "journal removed" cases.
        QCOMPARE(QFile::exists(path), !namesAtThePath.isEmpty());
        if (namesAtThePath.isEmpty())
            return;
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("PRAGMA integrity_check")),
                 QStringList{"ok"});
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT ADI FROM YAPGEREK")),
                 namesAtThePath);

        // A new table opens whatever file is now at the path, counts its records and appends to
        // it.
        Table again;
        fx.setUp(again, QStringLiteral("YAPGEREK.DB"));
        again.open();
        QCOMPARE(again.recordCount(), namesAtThePath.size());
        again.append();
        again.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("m"));
        again.post();
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT ADI FROM YAPGEREK")),
                 namesAtThePath + QStringList{"m"});
    }

    // A full disk where the table's write-ahead log and its index are to be made: opening says
    // so. The disk is a small memory file system in a mount namespace of the helper's own.
    void fullDiskAtOpeningSaysSo()
    {
        ClinicFixture fx;
        QTemporaryDir mountPoint;
        // The script mounts a 256 KiB tmpfs at $1, copies the table there, and hands over to the
        // helper's "openfull" command. The arguments after the second "sh" become $1, $2 and $3.
        const QString script = QStringLiteral("mount -t tmpfs -o size=256k tmpfs \"$1\" && cp "
                                              "\"$2/YAPGEREK.DB\" \"$1/\" && exec \"$3\" openfull \"$1\"");
        QProcess namespaced;
        // unshare gives the shell its own mount namespace, mapped as root, so the mount needs no
        // real privileges and stays inside that namespace.
        namespaced.start(QStringLiteral("unshare"),
                         {QStringLiteral("--mount"), QStringLiteral("--map-root-user"), QStringLiteral("sh"),
                          QStringLiteral("-c"), script, QStringLiteral("sh"), mountPoint.path(), fx.path(),
                          QStringLiteral(DB_WRITER_HELPER)});
        QVERIFY(namespaced.waitForFinished(60'000));
        const QString output = QString::fromUtf8(namespaced.readAllStandardOutput()).trimmed();
        // A nonzero exit with no output means the helper never ran, so the test is skipped and
        // standard error shows why.
        if (namespaced.exitCode() != 0 && output.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no mount namespace for a small file system here: %1")
                                 .arg(QString::fromUtf8(namespaced.readAllStandardError()).trimmed())));
        QCOMPARE(output, QStringLiteral("Cannot open table 'YAPGEREK.DB' of alias 'full': the disk is full"));
    }

    // SQLite's locking and write-ahead log do not hold on network file systems: a table there
    // is read, and every write refused with a pointer to the server set-up.
    void tableOnANetworkFileSystemIsOnlyRead()
    {
        ClinicFixture fx;
        const QMap<QString, QByteArray> before = folderContents(fx.path());
        Table table;
        fx.setUp(table, QStringLiteral("YAPGEREK.DB"));
        QStringList probed;
        // The probe reports every folder as NFS. The probed list shows it was asked once, for the
        // alias's folder, during open.
        table.setNetworkFileSystemProbe([&probed](const QString& folder) {
            probed << folder;
            return QStringLiteral("NFS");
        });
        table.open();
        QCOMPARE(probed, QStringList{fx.path()});
        QCOMPARE(table.recordCount(), 3);
        // Reading is unaffected: all 3 records and their values are there.
        QCOMPARE(table.fieldByName(QStringLiteral("SIKAYETI"))->asString(), QStringLiteral("öksürük"));
        const QString reason = QStringLiteral(
            "its folder is on a network file system (NFS), where SQLite tables cannot be written safely; "
            "keep "
            "records that several workstations share on a database server (README, section \"Several "
            "workstations\")");
        table.edit();
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("x"));
        QCOMPARE(errorOf([&] { table.post(); }),
                 QStringLiteral("Cannot store the record in table 'YAPGEREK.DB' of alias 'dorhasta': %1; the "
                                "record is still pending")
                     .arg(reason));
        // The refused post keeps the table in Edit mode with the change pending.
        QCOMPARE(table.state(), DataSetState::Edit);
        // The pending edit is dropped before the delete is tried.
        table.cancel();
        QCOMPARE(errorOf([&] { table.deleteRecord(); }),
                 QStringLiteral("Cannot delete the record from table 'YAPGEREK.DB' of alias 'dorhasta': %1")
                     .arg(reason));
        QCOMPARE(table.recordCount(), 3);
        table.close();
        // Even after closing, every file in the folder is byte-identical, so no journal was
        // created.
        QCOMPARE(folderContents(fx.path()), before);
    }

    // File system type codes mapped to the name used in messages. Two different codes both give
    // "SMB", and local types give an empty name.
    void networkFileSystemsAreKnownByTheirType_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("NFS") << qint64(0x6969) << "NFS";
        QTest::newRow("CIFS") << qint64(0xFF534D42) << "CIFS";
        QTest::newRow("SMB2") << qint64(0xFE534D42) << "SMB";
        QTest::newRow("SMB") << qint64(0x517B) << "SMB";
        QTest::newRow("ext4") << qint64(0xEF53) << "";
        QTest::newRow("tmpfs") << qint64(0x01021994) << "";
    }

    // Tests the static mapping directly, with no file system involved.
    void networkFileSystemsAreKnownByTheirType()
    {
        QFETCH(qint64, type);
        QFETCH(QString, name);
        QCOMPARE(velorin::db::TableFile::networkFileSystemOfType(type), name);
    }

    // A record written but not yet stored when its table goes away: the last store is tried,
    // and when it fails the loss is reported once, naming the record, never silent. A detail
    // whose master goes first keeps its record pending and reports it when it goes itself.
    void finalStoreThatFailsIsReported_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("close") << "close";
        QTest::newRow("destructor") << "destroy";
        QTest::newRow("master destroyed first") << "master first";
    }

    void finalStoreThatFailsIsReported()
    {
        QFETCH(QString, ending);
        ClinicFixture fx;
        QStringList reports;
        const auto report = [&reports](const QString& message) { reports << message; };
        // The exams table's new record is expected to carry PNO 2 in the loss report, though none
        // of the lines below sets PNO on it.
        auto tables = std::make_unique<LinkedClinicTables>(fx);
        tables->patients->setErrorReporter(report);
        tables->exams->setErrorReporter(report);
        tables->open();
        tables->patients->next();
        tables->exams->append();
        tables->exams->fieldByName(QStringLiteral("SIKAYETI"))->setAsString(QStringLiteral("baş ağrısı"));
        tables->exams->fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("k"));
        // The lock is taken before any ending, so the last store of the pending record fails.
        QProcess locker;
        locker.start(QStringLiteral(DB_WRITER_HELPER), {QStringLiteral("lock"), fx.path()});
        QVERIFY(locker.waitForReadyRead(10000));
        QCOMPARE(locker.readLine().trimmed(), QByteArray("locked"));
        const QString reason =
            QStringLiteral("Cannot store the record in table 'YAPGEREK.DB' of alias 'dorhasta': the table is "
                           "locked by another program");
        const QString lost =
            QStringLiteral("A record was not stored and is lost: ADI 'k', PNO '2', SIKAYETI 'baş ağrısı'. ") +
            reason;
        if (ending == QLatin1String("destroy")) {
            // Destroying both tables tries the store once and reports the loss exactly once.
            tables.reset();
            QCOMPARE(reports, QStringList{lost});
        } else if (ending == QLatin1String("master first")) {
            // The master goes first without any report. The detail keeps its record pending, with
            // its values, until it is destroyed itself.
            tables->patients.reset();
            QCOMPARE(reports, QStringList());
            QCOMPARE(tables->exams->state(), DataSetState::Insert);
            QCOMPARE(tables->exams->fieldByName(QStringLiteral("ADI"))->asString(), QStringLiteral("k"));
            tables.reset();
            QCOMPARE(reports, QStringList{lost});
        } else {
            // Closing settles the record as Post does: it stays pending, the table open.
            QCOMPARE(errorOf([&] { tables->exams->close(); }),
                     reason + QStringLiteral("; the record is still pending"));
            QVERIFY(tables->exams->active());
            QCOMPARE(tables->exams->state(), DataSetState::Insert);
            QCOMPARE(reports, QStringList());
        }
        // Releasing the lock lets the close below store the record, but only in the "close" case
        // is one still pending.
        locker.closeWriteChannel();
        QVERIFY(locker.waitForFinished(10000));
        if (tables) {
            tables->exams->close();
            QVERIFY(!tables->exams->active());
        }
        // Only closing keeps the record until the lock is gone, so it is stored and the count is
        // 4. In the other two cases it was lost, and the count stays 3.
        QCOMPARE(fx.query(QStringLiteral("YAPGEREK.DB"), QStringLiteral("SELECT count(*) FROM YAPGEREK")),
                 QStringList{ending == QLatin1String("close") ? "4" : "3"});
    }

    // The build writes aliases.ini beside the executable: found there when the user has
    // none of their own, never in preference to it.
    void aliasesFileBesideTheExecutable_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("user");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the executable only") << true << false << "beside/dict";
        QTest::newRow("the user's file first") << true << true << "config/velorin/mine";
        QTest::newRow("neither") << false << false << "none";
    }

    // The helper is copied into "beside" so that folder is the executable's own. It prints the
    // resolved path of alias "espanol", or "none".
    void aliasesFileBesideTheExecutable()
    {
        QFETCH(bool, beside);
        QFETCH(bool, user);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("beside"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config/velorin"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
        const QString helper = bin + QStringLiteral("/db_writer_helper");
        QVERIFY(QFile::copy(QStringLiteral(DB_WRITER_HELPER), helper));
        const auto write = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        if (beside)
            write(bin + QStringLiteral("/aliases.ini"), "[espanol]\npath=dict\n");
        if (user)
            write(dir.filePath(QStringLiteral("config/velorin/aliases.ini")), "[espanol]\npath=mine\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing VELORIN_ALIASES and pointing the XDG folders and HOME into the temporary folder
        // leaves only the files written here to be found.
        env.remove(QStringLiteral("VELORIN_ALIASES"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("HOME"), dir.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(helper, {QStringLiteral("aliases"), QStringLiteral("espanol")});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
        // A relative alias path is resolved against the folder of its aliases.ini. "dict" beside
        // the executable becomes "<dir>/beside/dict", and "mine" becomes
        // "<dir>/config/velorin/mine".
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                 expected == "none" ? expected : dir.filePath(expected));
    }

    // A row id at the top of its range says nothing about how many records there are.
    void hugeRowIdDoesNotSizeTheBuffers()
    {
        // The address-space limit set below does not go together with AddressSanitizer's large
        // memory reservations.
        VELORIN_SKIP_UNDER_ADDRESS_SANITIZER();
        SqlFixture fx;
        // The one record has the largest 64-bit row id.
        fx.run(QStringLiteral("d.db"),
               QStringLiteral("CREATE TABLE d (Esp VARCHAR(10), Eng TEXT);"
                              "INSERT INTO d (rowid, Esp, Eng) VALUES (9223372036854775807, 'uno', 'one');"));
        // Others may read and search the folder, since the helper runs as another user.
        allowOthers(fx.path(), QFileDevice::ReadOther | QFileDevice::ExeOther);
        const HelperRun run = runHelper({"open", fx.path(), "d.db"}, [] {
            // The child's address space is limited to 400 MiB (400 << 20 bytes). Buffers sized
            // from the row id could not be allocated, while one record must open and report
            // "records 1".
            const rlim_t bytes = rlim_t(400) << 20;
            const rlimit value{bytes, bytes};
            setrlimit(RLIMIT_AS, &value);
        });
        if (run.exitCode == 3)
            QSKIP("cannot drop to user nobody");
        QCOMPARE(run.output.trimmed(), QStringLiteral("records 1"));
    }
};

VELORIN_TEST_MAIN_CORE(TestTableFailures)
#include "test_TableFailures.moc"
