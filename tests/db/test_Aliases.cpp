// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorOf.h"
#include "TestMain.h"
#include "db/Aliases.h"
#include "runtime/EDatabaseError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using velorin::db::Aliases;
using velorin::tests::errorOf;

namespace {

// Where each place of the lookup keeps its aliases file, below the test's root folder.
const QMap<QString, QString>& placeFiles()
{
    // Built once, on the first call. Each key is the place name that a lookupOrder_data row puts
    // before its '='. Each value is relative to the test's root folder. "env" is the file that
    // VELORIN_ALIASES is pointed at. The other entries sit where XDG_CONFIG_HOME, the folder given
    // as the executable's, XDG_DATA_HOME and the first and last XDG_DATA_DIRS entries set in
    // lookupOrder lead.
    static const QMap<QString, QString> files = {
        {QStringLiteral("env"), QStringLiteral("env.ini")},
        {QStringLiteral("config"), QStringLiteral("config/velorin/aliases.ini")},
        {QStringLiteral("exe"), QStringLiteral("exe/aliases.ini")},
        {QStringLiteral("datahome"), QStringLiteral("datahome/velorin/aliases.ini")},
        {QStringLiteral("data1"), QStringLiteral("data1/velorin/aliases.ini")},
        {QStringLiteral("data2"), QStringLiteral("data2/velorin/aliases.ini")},
    };
    return files;
}

// The result of one lookup. Only directory is filled on success, and only error when an
// EDatabaseError was thrown.
struct Outcome
{
    QString directory;
    QString error;
};

// Searches as if the executable lived in root/exe, loads the first aliases file found on that
// search path and asks it for the alias. The other places come from environment variables, so
// callers set those first.
Outcome resolve(const QString& root, const QString& alias)
{
    try {
        return {Aliases::fromFirstFound(Aliases::searchPath(root + QStringLiteral("/exe"))).directory(alias),
                {}};
    } catch (const velorin::EDatabaseError& e) {
        // Only EDatabaseError becomes an error outcome; any other exception escapes to the test
        // function.
        return {{}, e.message()};
    }
}

// Permissions do not bind root: then the lookup runs in a child that drops to user nobody.
// Returns false when that is not possible.
bool resolveAsNobody(const QString& root, const QString& alias, Outcome& outcome)
{
    // The pipe carries the child's outcome back to the parent: fds[0] is the read end, fds[1] the
    // write end.
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t child = ::fork();
    // In the child the group is dropped before the user, because after setuid the process may no
    // longer change its group.
    if (child == 0) {
        ::close(fds[0]);
        // Exit codes 3 (could not drop) and 4 (short write) are both nonzero, and the parent
        // treats any nonzero code alike.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const Outcome o = resolve(root, alias);
        // A one-letter tag leads the payload: a found folder /tmp/x/data2/velorin is sent as
        // "D/tmp/x/data2/velorin", and an error as "E" plus its message. The parent splits the tag
        // off at index 1.
        const QByteArray text = (o.error.isEmpty() ? "D" + o.directory : "E" + o.error).toUtf8();
        // A partial write counts as failure. _exit leaves without running the destructors and exit
        // handlers of the forked copy of the test process.
        const bool written = ::write(fds[1], text.constData(), size_t(text.size())) == text.size();
        ::_exit(written ? 0 : 4);
    }
    ::close(fds[1]);
    QByteArray text;
    char buffer[4096];
    // Reads until end of file or error. End of file only comes once every write end is closed,
    // which is why the parent closes fds[1] before this loop.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, int(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that died by a signal, exited nonzero or sent nothing makes the caller skip the row
    // rather than judge it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.isEmpty())
        return false;
    const QString result = QString::fromUtf8(text);
    // Any text not tagged 'D' is taken as an error message.
    outcome = result.startsWith(QLatin1Char('D')) ? Outcome{result.mid(1), {}} : Outcome{{}, result.mid(1)};
    return true;
}

} // namespace

class TestAliases : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A relative path= is taken from the ini file's own folder, so conf/../data/espanol becomes
    // root/data/espanol. An absolute path stays as written. Section names match without regard to
    // case, so [DorHasta] answers to both dorhasta and DORHASTA.
    void relativePathsAreRelativeToTheIniFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("conf")));
        const QString ini = dir.filePath(QStringLiteral("conf/aliases.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[espanol]\npath=../data/espanol\n\n[DorHasta]\npath=/srv/clinic\n");
        file.close();
        const Aliases aliases = Aliases::fromFile(ini);
        // cleanPath folds the "conf/.." step, so the expected text can be compared as a plain
        // string.
        QCOMPARE(aliases.directory(QStringLiteral("espanol")), QDir::cleanPath(dir.path() + "/data/espanol"));
        QVERIFY(aliases.contains(QStringLiteral("dorhasta")));
        QCOMPARE(aliases.directory(QStringLiteral("DORHASTA")), QStringLiteral("/srv/clinic"));
        QVERIFY(!aliases.contains(QStringLiteral("other")));
    }

    // A section leads to a server with server=; what the alias gives, or what is wrong with it.
    void serverAliases_data()
    {
        // In each row exactly one of server and error is non-empty: the connection text the alias
        // must give, or a piece of the message it must fail with.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("error");
        QTest::newRow("connection string")
            << QByteArray("[dorhasta]\nserver=host=clinic.local dbname=clinic user=reception\n")
            << QStringLiteral("host=clinic.local dbname=clinic user=reception") << QString();
        QTest::newRow("service, quoted, key in capitals")
            << QByteArray("[DorHasta]\nSERVER=\"service=clinic\"\n") << QStringLiteral("service=clinic")
            << QString();
        QTest::newRow("URI") << QByteArray("[dorhasta]\nserver=postgresql://reception@clinic.local/clinic\n")
                             << QStringLiteral("postgresql://reception@clinic.local/clinic") << QString();
        // Both password rows must be refused, and the message must not repeat the secret value.
        QTest::newRow("password") << QByteArray("[dorhasta]\nserver=host=db dbname=clinic password=secret\n")
                                  << QString() << QStringLiteral("holds a password");
        QTest::newRow("password in a URI")
            << QByteArray("[dorhasta]\nserver=postgresql://reception:secret@db/clinic\n") << QString()
            << QStringLiteral("holds a password");
        // A bare host name, with neither key=value pairs nor a URI scheme, is rejected.
        QTest::newRow("not a connection string") << QByteArray("[dorhasta]\nserver=clinic.local\n")
                                                 << QString() << QStringLiteral("is not a connection string");
        QTest::newRow("both path and server")
            << QByteArray("[dorhasta]\npath=/srv/clinic\nserver=service=clinic\n") << QString()
            << QStringLiteral("both a path= and a server= line");
    }

    // On success the target must be of Server kind with the row's connection, and the QVERIFY2
    // fails any row that expected an error. When it throws, the message must hold the expected
    // piece, the quoted alias name and the ini file's path.
    void serverAliases()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, server);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("aliases.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        const Aliases aliases = Aliases::fromFile(path);
        // contains holds even for the rows that fail: the section is present, and the error only
        // comes from target().
        QVERIFY(aliases.contains(QStringLiteral("dorhasta")));
        try {
            const auto target = aliases.target(QStringLiteral("dorhasta"));
            QCOMPARE(target.kind, velorin::db::AliasTarget::Kind::Server);
            QCOMPARE(target.connection, server);
            QVERIFY2(error.isEmpty(), "no error");
        } catch (const velorin::EDatabaseError& e) {
            QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("'dorhasta'")));
            QVERIFY(e.message().contains(path));
            // Never repeated back to the user: the message may be shown to anyone.
            QVERIFY(!e.message().contains(QStringLiteral("secret")));
        }
    }

    void unknownAliasNamesIt()
    {
        // A default-constructed Aliases has no sections, so any name fails, and the message must
        // quote the name asked for.
        const QString message =
            errorOf<velorin::EDatabaseError>([] { Aliases().directory(QStringLiteral("espanol")); });
        QVERIFY2(message.contains(QStringLiteral("'espanol'")), qPrintable(message));
    }

    // When VELORIN_ALIASES points at a file that does not exist, the configuration file is not
    // used either. After unsetting it, the configuration file's relative "dict" resolves against
    // config/velorin.
    void environmentFileWinsEvenWhenMissing()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(config + "/velorin"));
        QFile file(config + "/velorin/aliases.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[espanol]\npath=dict\n");
        file.close();
        // These variables stay set after this function. lookupOrder sets XDG_CONFIG_HOME again and
        // unsets VELORIN_ALIASES, so each of its rows starts from its own values.
        qputenv("XDG_CONFIG_HOME", config.toUtf8());

        qputenv("VELORIN_ALIASES", dir.filePath(QStringLiteral("missing.ini")).toUtf8());
        QVERIFY(!Aliases::fromEnvironment().contains(QStringLiteral("espanol")));

        qunsetenv("VELORIN_ALIASES");
        QCOMPARE(Aliases::fromEnvironment().directory(QStringLiteral("espanol")), config + "/velorin/dict");
    }

    // Each row places aliases files (or folders, unreadable or garbage files) in the places of
    // the lookup and tells which folder the alias leads to, or what the error names, in order.
    void lookupOrder_data()
    {
        // Each entry is "name=content", where name is a key of placeFiles().
        QTest::addColumn<QStringList>("places"); // place=content, or <missing>, <dir>, <unreadable>, <binary>
        QTest::addColumn<QString>("alias");
        // A relative value is joined to the root and cleaned: "data2/velorin" becomes
        // root/data2/velorin.
        QTest::addColumn<QString>("expected");       // folder below the root (or absolute); empty: error
        // Each part is searched for from one past where the previous part was found.
        QTest::addColumn<QStringList>("errorParts"); // in the order they must appear
        // Text that must be absent, which shows the search stopped before later places.
        QTest::addColumn<QStringList>("notInError");

        const QString espanol = QStringLiteral("[espanol]\npath=dict\n");
        // Every file the search tries, in the order the "no file at all" error must name them.
        // env.ini is not among them because VELORIN_ALIASES is unset.
        const QString all = QStringLiteral("config/velorin/aliases.ini,exe/aliases.ini,"
                                           "datahome/velorin/aliases.ini,data1/velorin/aliases.ini,"
                                           "data2/velorin/aliases.ini");
        // path=. resolves to the folder holding the file, data2/velorin.
        QTest::newRow("system data folder alone, path relative to its file")
            << QStringList{"data2=[espanol]\npath=.\n"} << "espanol"
            << "data2/velorin" << QStringList{} << QStringList{};
        QTest::newRow("first data folder before the second")
            << QStringList{"data1=" + espanol, "data2=[espanol]\npath=.\n"} << "espanol"
            << "data1/velorin/dict" << QStringList{} << QStringList{};
        QTest::newRow("data home before the data folders")
            << QStringList{"datahome=" + espanol, "data1=[espanol]\npath=.\n"} << "espanol"
            << "datahome/velorin/dict" << QStringList{} << QStringList{};
        QTest::newRow("beside the executable before data home")
            << QStringList{"exe=[espanol]\npath=data/espanol\n", "datahome=" + espanol} << "espanol"
            << "exe/data/espanol" << QStringList{} << QStringList{};
        QTest::newRow("user configuration before the executable's")
            << QStringList{"config=" + espanol, "exe=[espanol]\npath=data/espanol\n"} << "espanol"
            << "config/velorin/dict" << QStringList{} << QStringList{};
        // The section is matched without regard to case, the comment line is skipped and the
        // spaces around key and value are dropped. Since env.ini sits in the root, ../shared
        // resolves to root/../shared, the root's sibling "shared", which is what the cleaned
        // expected value gives.
        QTest::newRow("VELORIN_ALIASES before all")
            << QStringList{"env=[Espanol]\n; comment\n  path = ../shared \n", "config=" + espanol}
            << "ESPANOL"
            << "../shared" << QStringList{} << QStringList{};
        QTest::newRow("absolute path kept") << QStringList{"data1=[espanol]\npath=/srv/dict\n"} << "espanol"
                                            << "/srv/dict" << QStringList{} << QStringList{};
        // $XDG_DATA_HOME is taken from the environment, which lookupOrder sets to root/datahome.
        QTest::newRow("user data folder from a shared file")
            << QStringList{"data2=[dorhasta]\npath=$XDG_DATA_HOME/velorin/dorhasta\n"} << "dorhasta"
            << "datahome/velorin/dorhasta" << QStringList{} << QStringList{};
        // The quotes are stripped and ~ becomes HOME, set to root/home.
        QTest::newRow("home folder") << QStringList{"data2=[dorhasta]\npath=\"~/clinic\"\n"} << "dorhasta"
                                     << "home/clinic" << QStringList{} << QStringList{};
        QTest::newRow("missing files are passed over")
            << QStringList{"data2=" + espanol} << "espanol"
            << "data2/velorin/dict" << QStringList{} << QStringList{};

        // The error lists every file tried, in search order. It must not mention the relative
        // XDG_DATA_DIRS entry, even though a file exists there from the current folder.
        QTest::newRow("no file at all")
            << QStringList{} << "espanol"
            << ""
            << (QStringList{"'espanol' is not configured", "no aliases file was found"} + all.split(','))
            << QStringList{"relative"};
        // A VELORIN_ALIASES file that is missing ends the search, so the configuration file is
        // never named.
        QTest::newRow("VELORIN_ALIASES missing ends the search")
            << QStringList{"env=<missing>", "config=" + espanol} << "espanol"
            << "" << QStringList{"no aliases file was found", "env.ini"} << QStringList{"config/"};
        // The first file found decides, even when it lacks the alias: data2 is not consulted.
        QTest::newRow("found file lacks the alias")
            << QStringList{"config=[other]\npath=x\n", "data2=" + espanol} << "espanol"
            << ""
            << QStringList{"config/velorin/aliases.ini' has no section [espanol]",
                           "config/velorin/aliases.ini"}
            << QStringList{"data2/"};
        // An empty content writes a zero-length file. It counts as found, and the error still
        // names the configuration file tried before it.
        QTest::newRow("empty file") << QStringList{"exe="} << "espanol"
                                    << ""
                                    << QStringList{"exe/aliases.ini' has no section [espanol]",
                                                   "config/velorin/aliases.ini", "exe/aliases.ini"}
                                    << QStringList{"datahome/"};
        // A folder standing where the configuration file should be stops the search with its own
        // message.
        QTest::newRow("a folder in the chain")
            << QStringList{"config=<dir>", "data2=" + espanol} << "espanol"
            << "" << QStringList{"config/velorin/aliases.ini' was found, but it is a folder, not a file"}
            << QStringList{"data2/"};
        // When running as root this row is judged from resolveAsNobody, because root could still
        // read the file.
        QTest::newRow("unreadable file in the chain")
            << QStringList{"exe=<unreadable>", "data2=" + espanol} << "espanol"
            << ""
            << QStringList{"exe/aliases.ini' was found, but it cannot be read: permission denied",
                           "config/velorin/aliases.ini", "exe/aliases.ini"}
            << QStringList{"data2/"};
        // The third line is neither a section header nor a key=value line, so the whole file is
        // rejected.
        QTest::newRow("text that is no INI file")
            << QStringList{"datahome=[espanol]\npath=dict\nrm -rf /\n"} << "espanol"
            << "" << QStringList{"datahome/velorin/aliases.ini' was found, but line 3 is neither"}
            << QStringList{};
        // Only the start of the message is fixed, so the exact bytes written for <binary> do not
        // matter to the check.
        QTest::newRow("binary garbage")
            << QStringList{"data1=<binary>"} << "espanol"
            << "" << QStringList{"data1/velorin/aliases.ini' was found, but it is not a text file"}
            << QStringList{};
    }

    void lookupOrder()
    {
        QFETCH(QStringList, places);
        QFETCH(QString, alias);
        QFETCH(QString, expected);
        QFETCH(QStringList, errorParts);
        QFETCH(QStringList, notInError);

        QTemporaryDir dir;
        const QString root = dir.path();
        // Others may enter the root and read the files in it, so a child running as another user
        // reaches them.
        QVERIFY(QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther));
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (root + "/datahome").toUtf8());
        // A relative entry sits between data1 and data2; the rows expect the lookup to pass over
        // it.
        qputenv("XDG_DATA_DIRS", (root + "/data1:relative/velorin-data:" + root + "/data2").toUtf8());
        qputenv("HOME", (root + "/home").toUtf8());
        // Unset so that a value from an earlier function or row does not apply; the "env" place
        // sets it again.
        qunsetenv("VELORIN_ALIASES");
        // This file would answer "espanol" with the folder "relative". A lookup that used the
        // relative entry would give that folder or name it, and notInError catches the latter.
        QVERIFY(QDir(root).mkpath(QStringLiteral("relative/velorin-data/velorin")));
        QFile relativeFile(root + "/relative/velorin-data/velorin/aliases.ini");
        QVERIFY(relativeFile.open(QIODevice::WriteOnly));
        relativeFile.write("[espanol]\npath=relative\n");
        relativeFile.close();
        // With the current folder at the root, the relative entry really leads to the file above.
        // It is changed back after the lookup and before any check can return early.
        QVERIFY(QDir::setCurrent(root));

        bool unreadable = false;
        for (const QString& place : places) {
            // section(0, 0) is the text before the first '=', and section(1) is everything after
            // it, so the content may itself hold '='. For example "config=[other]\npath=x\n" gives
            // "config" and "[other]\npath=x\n".
            const QString name = place.section(QLatin1Char('='), 0, 0);
            const QString content = place.section(QLatin1Char('='), 1);
            const QString path = root + QLatin1Char('/') + placeFiles().value(name);
            // Set even for <missing>, so the variable points at a file that is never written.
            if (name == QLatin1String("env"))
                qputenv("VELORIN_ALIASES", path.toUtf8());
            // The parent folder is always made, so <missing> means a missing file in an existing
            // folder.
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            if (content == QLatin1String("<missing>"))
                continue;
            if (content == QLatin1String("<dir>")) {
                QVERIFY(QDir().mkpath(path));
                continue;
            }
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The length is given because the bytes include NUL characters, which would end a C
            // string early.
            if (content == QLatin1String("<binary>"))
                file.write(QByteArray("\x7f"
                                      "ELF\x02\x01\x01\0\0\xff\xfe[espanol]\npath=x\n",
                                      22));
            else
                file.write(content.toUtf8());
            file.close();
            // After writing, only the owner may write the file, and no one may read it.
            if (content == QLatin1String("<unreadable>")) {
                QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
                unreadable = true;
            }
        }

        Outcome outcome = resolve(root, alias);
        // Root ignores file permissions, so the lookup is repeated in a child that has dropped to
        // user nobody, and its outcome replaces the first one.
        if (unreadable && ::geteuid() == 0 && !resolveAsNobody(root, alias, outcome))
            QSKIP("cannot drop to user nobody");
        QVERIFY(QDir::setCurrent(QDir::tempPath()));

        if (!expected.isEmpty()) {
            QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
            const QString want =
                expected.startsWith('/') ? expected : QDir::cleanPath(root + QLatin1Char('/') + expected);
            QCOMPARE(outcome.directory, want);
            return;
        }
        QVERIFY2(!outcome.error.isEmpty(), qPrintable(outcome.directory));
        // If a part is found at index 10, the next part is searched for from index 11, so the
        // parts must appear in the order listed.
        int from = 0;
        for (const QString& part : errorParts) {
            const int at = outcome.error.indexOf(part, from);
            QVERIFY2(at >= 0,
                     qPrintable(
                         QStringLiteral("'%1' not after %2 in: %3").arg(part).arg(from).arg(outcome.error)));
            from = at + 1;
        }
        for (const QString& part : notInError)
            QVERIFY2(!outcome.error.contains(part), qPrintable(outcome.error));
    }
};

VELORIN_TEST_MAIN_CORE(TestAliases)
#include "test_Aliases.moc"
