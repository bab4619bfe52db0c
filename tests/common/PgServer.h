// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A throwaway PostgreSQL server for tests and benchmarks: Debian's server programs, a new
// cluster in a temporary folder under /tmp, listening only on a Unix socket in that folder.
// Run as root (as CI is), the server runs as an unprivileged system user, since PostgreSQL
// refuses root. The server dies with the process that started it; stop() and the destructor
// shut it down and remove the folder.
class PgServer
{
public:
    struct Options
    {
        // Off for tests: a killed server process loses nothing the operating system holds,
        // and the cluster is thrown away. Benchmarks measure with it on.
        bool fsync = false;
    };

    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // The folder of the server programs (initdb, postgres); empty when they are not installed.
    // $VELORIN_PG_BINDIR, else the newest /usr/lib/postgresql/<version>/bin.
    static QString binDir();
    // Why tests that need a server cannot run here; empty when they can. Under CI ($CI set)
    // a missing server is a failure, never a reason to skip.
    static QString unavailable();

    // Creates the cluster and starts the server; false with error() set when it fails.
    bool start(Options options);
    bool start() { return start(Options()); }
    // A fast shutdown: sessions are ended, everything committed stays.
    void stop();
    // SIGKILL to the server and all its processes at once, as when its machine loses power
    // (but with the operating system's caches kept).
    void kill();
    // Starts the server again on the same cluster, after stop() or kill(); false with error().
    bool restart();
    bool running() const;
    // Running and taking connections: a restart that timed out can leave a server running
    // that does not.
    bool accepting() const;

    // A connection string for a database of the cluster, as its superuser.
    QString connectionString(const QString& database = QStringLiteral("postgres")) const;
    // Creates an empty database; false with error().
    bool createDatabase(const QString& name);
    // Runs SQL as the superuser (several statements allowed); false with error().
    bool run(const QString& database, const QString& sql);

    QString error() const { return m_error; }
    QString socketDir() const { return m_dir ? m_dir->path() : QString(); }
    static QString superuser() { return QStringLiteral("velorin"); }

private:
    bool launch();
    bool waitUntilReady();
    bool runTool(const QString& program, const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    Options m_options;
    QString m_error;
    // The unprivileged account the server runs as when this process is root.
    unsigned m_uid = 0;
    unsigned m_gid = 0;
    bool m_switchUser = false;
};

// Skips the calling test function, with the reason, where no server can be started; under CI
// it fails instead, so that the server tests always run there.
#define VELORIN_REQUIRE_PG_SERVER()                                                                          \
    do {                                                                                                     \
        const QString whyNoServer = PgServer::unavailable();                                                 \
        if (!whyNoServer.isEmpty()) {                                                                        \
            if (qEnvironmentVariableIsSet("CI"))                                                             \
                QFAIL(qPrintable(whyNoServer));                                                              \
            QSKIP(qPrintable(whyNoServer));                                                                  \
        }                                                                                                    \
    } while (false)
