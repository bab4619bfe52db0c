// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"
#include "app/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using velorin::app::Startup;

namespace {

// Where a probe looks for its marker: a runtime folder, or, when there is none, its own
// folder in the temporary folder `temp`.
struct Place
{
    // Used as XDG_RUNTIME_DIR when not empty; otherwise that variable is removed and TMPDIR is set
    // to `temp`.
    QString runtime;
    QString temp;
};

// The folder a start without a runtime folder uses in `temp`.
QString privateFolder(const QString& temp)
{
    // The user id is appended to the name: for user id 1000, this gives "<temp>/velorin-1000".
    return temp + QStringLiteral("/velorin-%1").arg(::getuid());
}

// The permission bits of `path` itself, not of what a link leads to.
int modeOf(const QString& path)
{
    struct stat st = {};
    // lstat reports a link itself rather than its target. The mask keeps the permission bits
    // together with the setuid, setgid and sticky bits, and -1 means lstat failed.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// One run of the start-up probe in a folder of the test's own.
class Probe
{
public:
    // Delegates with an empty temporary folder, so the runtime folder given is used.
    Probe(const QString& runtimeDir, const QStringList& arguments) : Probe(Place{runtimeDir, {}}, arguments)
    {
    }
    // Runs the probe on the offscreen platform, so no display is needed, with its error output
    // forwarded to the test's own; its standard output is read line by line through nextLine.
    Probe(const Place& place, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (place.runtime.isEmpty()) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("TMPDIR"), place.temp);
        } else {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), place.runtime);
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(STARTUP_PROBE), arguments);
    }
    ~Probe()
    {
        // A probe still running when its object ends is killed, and the destructor waits up to 5
        // seconds for it to finish.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits for the next line of output; empty when none came in time.
    QString nextLine(int timeoutMs = 10000)
    {
        // A read can bring part of a line, so waiting repeats until a whole line is there. Each
        // wait may take up to `timeoutMs`, so the total wait can be longer.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(timeoutMs))
                return QString();
        }
        // trimmed drops the line end.
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only the first argument counts, and it must be exactly "/tray" in any letter case: "/tray1",
    // "/tray " and "-tray" do not count, and neither does a "/tray" in second place.
    void traySwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("/tray") << QStringList{"/tray"} << true;
        QTest::newRow("/TRAY") << QStringList{"/TRAY"} << true;
        QTest::newRow("/Tray") << QStringList{"/Tray"} << true;
        QTest::newRow("tray") << QStringList{"tray"} << false;
        QTest::newRow("-tray") << QStringList{"-tray"} << false;
        QTest::newRow("/tray1") << QStringList{"/tray1"} << false;
        QTest::newRow("/tray with trailing blank") << QStringList{"/tray "} << false;
        QTest::newRow("/tray second") << QStringList{"x", "/tray"} << false;
        QTest::newRow("/tray then more") << QStringList{"/tray", "x"} << true;
    }
    void traySwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hidden);
        QCOMPARE(Startup::isTraySwitch(arguments), hidden);
    }

    void secondStartShowsMessageThenBroadcastsAndEnds()
    {
        QTemporaryDir runtime;
        Probe first(runtime.path(), {});
        // Waiting for the first probe's "started" line makes sure it is already running before the
        // second one starts.
        QCOMPARE(first.nextLine(), QStringLiteral("started|visible=1"));

        Probe second(runtime.path(), {QStringLiteral("/tray")});
        QCOMPARE(second.nextLine(), QStringLiteral("message|Yazılım şu anda aktif ve çalışıyor|Morvantek"));
        QCOMPARE(second.nextLine(), QStringLiteral("broadcast|Morvantek Grup |0|0"));
        QCOMPARE(second.nextLine(), QStringLiteral("exit|0"));
        // The second start ends by itself with exit code 0 after sending its broadcast.
        QVERIFY(second.process().waitForFinished(10000));
        QCOMPARE(second.process().exitCode(), 0);

        // The running instance receives the broadcast and simply goes on.
        QCOMPARE(first.nextLine(), QStringLiteral("received|Morvantek Grup |0|0"));
        QCOMPARE(first.process().state(), QProcess::Running);
    }

    void markerThatCannotBeOpenedIsReportedAndStartGoesOn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in its place") << "folder"
                                               << "Is a directory";
        QTest::newRow("a link into a missing folder") << "dangling"
                                                      << "No such file or directory";
    }

    void markerThatCannotBeOpenedIsReportedAndStartGoesOn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir runtime;
        // The marker file's path in the runtime folder, taken by a folder or by a dangling link
        // before the probe starts.
        const QString marker = runtime.filePath(QStringLiteral("Kavrolin"));
        if (kind == "folder")
            QVERIFY(QDir().mkdir(marker));
        else
            QVERIFY(QFile::link(runtime.filePath(QStringLiteral("gone/Kavrolin")), marker));
        Probe first(runtime.path(), {});
        QCOMPARE(
            first.nextLine(),
            QStringLiteral("error|The check for a running copy of the program is off: the marker file %1 "
                           "cannot be opened (%2)")
                .arg(marker, reason));
        // After the error line, the start goes on and shows its window.
        QCOMPARE(first.nextLine(), QStringLiteral("started|visible=1"));
    }

    void markerIsReleasedWhenTheProcessIsKilled()
    {
        QTemporaryDir runtime;
        {
            Probe first(runtime.path(), {QStringLiteral("/TRAY")});
            QCOMPARE(first.nextLine(), QStringLiteral("started|visible=0"));
            ::kill(pid_t(first.process().processId()), SIGKILL);
            QVERIFY(first.process().waitForFinished(5000));
        }
        // Had the marker still been held, this start would have reported a running copy instead of
        // starting; "tray" without a slash leaves the window visible.
        Probe next(runtime.path(), {QStringLiteral("tray")});
        QCOMPARE(next.nextLine(), QStringLiteral("started|visible=1"));
    }

    void withoutRuntimeFolderAPrivateFolderHoldsTheGuard()
    {
        QTemporaryDir temp;
        const Place place{{}, temp.path()};
        const QString folder = privateFolder(temp.path());
        // With no runtime folder, the first start creates the private folder with mode 0700 and
        // its marker inside it.
        Probe first(place, {});
        QCOMPARE(first.nextLine(), QStringLiteral("started|visible=1"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(modeOf(folder), 0700);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Kavrolin")));

        // A second start finds the first one through the same private folder.
        Probe second(place, {});
        QCOMPARE(second.nextLine(), QStringLiteral("message|Yazılım şu anda aktif ve çalışıyor|Morvantek"));
        QCOMPARE(second.nextLine(), QStringLiteral("broadcast|Morvantek Grup |0|0"));
        QCOMPARE(first.nextLine(), QStringLiteral("received|Morvantek Grup |0|0"));
    }

    void untrustedFolderTurnsTheGuardOff_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a link to a folder") << "link"
                                            << "it is a link";
        QTest::newRow("a file") << "file"
                                << "it is not a folder";
        QTest::newRow("a folder open to others") << "open"
                                                 << "other users may enter it: mode 0755";
        QTest::newRow("another user's folder") << "foreign"
                                               << "it belongs to another user";
    }

    // Puts a link, a plain file, a folder open to others, or another user's folder where the
    // private folder belongs, and expects each start to report the reason and still run.
    void untrustedFolderTurnsTheGuardOff()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir temp;
        const QString folder = privateFolder(temp.path());
        const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        if (kind == "link") {
            QVERIFY(QFile::link(elsewhere, folder));
        } else if (kind == "file") {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkdir(folder));
            // A foreign folder keeps mode 0700, so only its owner differs from the trusted case.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), kind == "open" ? 0755 : 0700) == 0);
            if (kind == "foreign") {
                if (::getuid() != 0)
                    QSKIP("only root can give a folder to another user");
                // Gives the folder to user and group 65534, which are not the root user running
                // the test.
                QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
            }
        }
        const QString error =
            QStringLiteral("error|The check for a running copy of the program is off: the folder %1 cannot "
                           "be used (%2)")
                .arg(folder, reason);
        // Each start reports it and runs: none is refused, none writes into the folder.
        Probe first({{}, temp.path()}, {});
        QCOMPARE(first.nextLine(), error);
        QCOMPARE(first.nextLine(), QStringLiteral("started|visible=1"));
        Probe second({{}, temp.path()}, {});
        QCOMPARE(second.nextLine(), error);
        QCOMPARE(second.nextLine(), QStringLiteral("started|visible=1"));
        // For a link, the folder it leads to must stay empty as well.
        QCOMPARE(QDir(kind == "link" ? elsewhere : folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void socketNameThatIsTakenIsReported()
    {
        QTemporaryDir runtime;
        const QString socket = runtime.filePath(QStringLiteral("velorin-broadcast"));
        // A folder with something inside it sits at the socket's path, so the socket cannot be
        // made there.
        QVERIFY(QDir().mkpath(socket + QStringLiteral("/inside")));
        Probe first(runtime.path(), {});
        const QString line = first.nextLine();
        // Only the start of the line is compared, because the reason inside the brackets comes
        // from the system.
        QVERIFY2(line.startsWith(
                     QStringLiteral(
                         "error|Later starts of the program cannot reach this one: the socket %1 cannot "
                         "be made (")
                         .arg(socket)),
                 qPrintable(line));
        QCOMPARE(first.nextLine(), QStringLiteral("started|visible=1"));
    }

    void broadcastReachesOnlyASocketOfTheUsersOwn()
    {
        // Only root can give a socket to another user.
        if (::getuid() != 0)
            QSKIP("only root can make a socket that belongs to another user");
        QTemporaryDir runtime;
        QLocalServer foreign;
        const QString socket = runtime.filePath(QStringLiteral("velorin-broadcast"));
        QVERIFY(foreign.listen(socket));
        // The listening socket is given to user and group 65534.
        QVERIFY(::chown(QFile::encodeName(socket).constData(), 65534, 65534) == 0);
        // The test holds the marker, so the probe is a second start.
        const int marker = ::open(QFile::encodeName(runtime.filePath(QStringLiteral("Kavrolin"))).constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_NB makes this check fail at once rather than block if the lock is already taken.
        QVERIFY(marker >= 0 && ::flock(marker, LOCK_EX | LOCK_NB) == 0);
        Probe second(runtime.path(), {});
        QCOMPARE(second.nextLine(), QStringLiteral("message|Yazılım şu anda aktif ve çalışıyor|Morvantek"));
        QCOMPARE(second.nextLine(), QStringLiteral("broadcast|Morvantek Grup |0|0"));
        QCOMPARE(second.nextLine(), QStringLiteral("exit|0"));
        ::close(marker);
        // The probe still reports its broadcast, but the socket that belongs to another user must
        // get no connection within 100 ms.
        QVERIFY(!foreign.waitForNewConnection(100));
    }
};

VELORIN_TEST_MAIN_CORE(TestStartup)
#include "test_Startup.moc"
