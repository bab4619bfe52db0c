// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QVersionNumber>
#include <csignal>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The account the server runs as when started by root: the postgresql package's own, else nobody.
const passwd* serverAccount()
{
    // VELORIN_PG_USER, when set, is tried first, then postgres, then nobody; a name with no
    // account, or whose uid is 0, is skipped, and nullptr means none fits.
    const QByteArray wanted = qgetenv("VELORIN_PG_USER");
    for (const char* name : {wanted.isEmpty() ? nullptr : wanted.constData(), "postgres", "nobody"}) {
        if (!name)
            continue;
        if (const passwd* account = getpwnam(name); account && account->pw_uid != 0)
            return account;
    }
    return nullptr;
}

// Returns the last part of the log, trimmed, or an empty text when it cannot be opened; it
// explains a server that never became ready.
QString logTail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    // Seeks to size minus 2000, clamped at 0, so a short log is read whole: a 500-byte log is read
    // from offset 0.
    file.seek(std::max<qint64>(0, size - 2000));
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

PgServer::PgServer() = default;

PgServer::~PgServer()
{
    // The server is shut down when the PgServer object goes away.
    stop();
}

// VELORIN_PG_BINDIR, when set, decides alone and is accepted only if it holds postgres; otherwise
// the highest-versioned folder under /usr/lib/postgresql holding both initdb and postgres wins,
// and an empty result means none was found.
QString PgServer::binDir()
{
    const QString chosen = qEnvironmentVariable("VELORIN_PG_BINDIR");
    if (!chosen.isEmpty())
        return QFileInfo::exists(chosen + QStringLiteral("/postgres")) ? chosen : QString();
    QString best;
    QVersionNumber bestVersion;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& version : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = versions.filePath(version) + QStringLiteral("/bin");
        // Versions compare as numbers, so 16 beats 9 where a text comparison would not.
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
            QFileInfo::exists(bin + QStringLiteral("/postgres")) &&
            (best.isEmpty() || number > bestVersion)) {
            best = bin;
            bestVersion = number;
        }
    }
    return best;
}

// An empty text means a server can be started; otherwise the reason, which start copies into
// m_error.
QString PgServer::unavailable()
{
    if (binDir().isEmpty())
        return QStringLiteral(
            "no PostgreSQL server programs in /usr/lib/postgresql/<version>/bin (Debian package "
            "postgresql, which scripts/setup installs)");
    // Only root needs another account, because the server refuses to run as root and start
    // switches to the account serverAccount finds.
    if (geteuid() == 0 && !serverAccount())
        return QStringLiteral("running as root, and there is no unprivileged account (postgres, nobody) for "
                              "the PostgreSQL server, which refuses to run as root");
    return {};
}

// Runs a server tool from binDir in the temporary folder, its output merged so a failure message
// carries all of it.
bool PgServer::runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setProgram(binDir() + QLatin1Char('/') + program);
    tool.setArguments(arguments);
    tool.setWorkingDirectory(m_dir->path());
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // Copied into locals so the lambda captures plain values rather than this.
    const bool switchUser = m_switchUser;
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    // The modifier runs in the child before exec: as root it drops supplementary groups, then the
    // gid, then the uid, since after setuid it could no longer change groups; any failure exits
    // with 126.
    tool.setChildProcessModifier([switchUser, uid, gid] {
        if (switchUser && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
    });
    tool.start();
    // A timeout after 120 s, a crash or a nonzero exit is a failure, with the tool's output put in
    // m_error.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(tool.readAll()).trimmed());
        return false;
    }
    return true;
}

// Stops any earlier server, initialises a fresh cluster in a new temporary folder and launches it;
// on false, m_error holds the reason.
bool PgServer::start(Options options)
{
    stop();
    m_options = options;
    m_error.clear();
    const QString why = unavailable();
    if (!why.isEmpty()) {
        m_error = why;
        return false;
    }
    // Under /tmp: the socket path must stay short, and the server's account must reach it,
    // which it cannot in a home folder such as /root.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/velorin-pg-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder in /tmp");
        return false;
    }
    // Only as root is the folder given to the server account and each child switched to it;
    // unavailable() has already made sure serverAccount() is not null here.
    m_switchUser = geteuid() == 0;
    if (m_switchUser) {
        const passwd* account = serverAccount();
        m_uid = account->pw_uid;
        m_gid = account->pw_gid;
        if (chown(QFile::encodeName(m_dir->path()).constData(), m_uid, m_gid) != 0) {
            m_error = QStringLiteral("cannot give the folder %1 to the server's account").arg(m_dir->path());
            return false;
        }
    }
    // The superuser() account gets trust authentication, so connections need no password;
    // --no-sync skips flushing to disk, and UTF8 with the C locale fixes the cluster's encoding
    // and ordering.
    if (!runTool(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-U"),
                  superuser(), QStringLiteral("--auth=trust"), QStringLiteral("--no-sync"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C")}))
        return false;
    // restart() launches the server and waits until it accepts connections.
    return restart();
}

// Starts postgres on the cluster in m_dir, listening only on a Unix socket in that folder since
// listen_addresses is empty; fsync follows m_options.
bool PgServer::launch()
{
    m_server = std::make_unique<QProcess>();
    m_server->setProgram(binDir() + QStringLiteral("/postgres"));
    const QString on = m_options.fsync ? QStringLiteral("on") : QStringLiteral("off");
    m_server->setArguments(
        {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-k"), m_dir->path(),
         QStringLiteral("-c"), QStringLiteral("listen_addresses="), QStringLiteral("-c"),
         QStringLiteral("fsync=") + on, QStringLiteral("-c"), QStringLiteral("max_connections=60"),
         QStringLiteral("-c"), QStringLiteral("unix_socket_permissions=0777")});
    m_server->setWorkingDirectory(m_dir->path());
    // A file, not a pipe: a pipe nobody reads would fill and stop the server.
    m_server->setStandardOutputFile(m_dir->filePath(QStringLiteral("server.log")), QIODevice::Append);
    // Merged, so the server's stderr goes to server.log as well.
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    const bool switchUser = m_switchUser;
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    m_server->setChildProcessModifier([switchUser, uid, gid] {
        // Its own process group, so that kill() reaches every server process at once.
        setsid();
        if (switchUser && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        // After setuid, which clears it: a test that crashes takes its server along.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    m_server->start();
    // waitForStarted only says the process began; waitUntilReady checks that it accepts
    // connections.
    if (!m_server->waitForStarted(30000)) {
        m_error = QStringLiteral("the server did not start: %1").arg(m_server->errorString());
        return false;
    }
    return true;
}

// Pings over the socket every 20 ms for up to 60 s; a server that has exited ends the wait early,
// and the tail of its log becomes the error.
bool PgServer::waitUntilReady()
{
    const QByteArray info = connectionString().toUtf8();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        if (PQping(info.constData()) == PQPING_OK)
            return true;
        if (m_server->state() == QProcess::NotRunning)
            break;
        QThread::msleep(20);
    }
    m_error = QStringLiteral("the server did not become ready: %1")
                  .arg(logTail(m_dir->filePath(QStringLiteral("server.log"))));
    return false;
}

// Needs the folder made by start; stops a running server and launches a new one on the same
// cluster, so its data remain.
bool PgServer::restart()
{
    if (!m_dir)
        return false;
    if (running())
        stop();
    return launch() && waitUntilReady();
}

bool PgServer::running() const
{
    return m_server && m_server->state() != QProcess::NotRunning;
}

// Unlike running(), also requires the server to answer a ping.
bool PgServer::accepting() const
{
    return running() && PQping(connectionString().toUtf8().constData()) == PQPING_OK;
}

// SIGINT asks the server for a fast shutdown; if it has not ended within 30 s, kill() ends it.
void PgServer::stop()
{
    if (!running())
        return;
    ::kill(pid_t(m_server->processId()), SIGINT);
    if (!m_server->waitForFinished(30000))
        kill();
}

// The negative pid sends SIGKILL to the whole process group made by setsid in launch, reaching the
// server's child processes too.
void PgServer::kill()
{
    if (!running())
        return;
    ::kill(-pid_t(m_server->processId()), SIGKILL);
    m_server->waitForFinished(30000);
}

// host is the socket folder, so libpq connects over the Unix socket there, and port 5432 selects
// that socket's file name.
QString PgServer::connectionString(const QString& database) const
{
    return QStringLiteral("host=%1 port=5432 user=%2 dbname=%3").arg(socketDir(), superuser(), database);
}

// Opens a connection for each call, runs sql and closes it; true for a completed command or a
// query result, otherwise m_error gets the server's or the connection's message.
bool PgServer::run(const QString& database, const QString& sql)
{
    PGconn* conn = PQconnectdb(connectionString(database).toUtf8().constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        if (!ok)
            m_error = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        PQclear(result);
    } else {
        m_error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    }
    // Called for failed connections too, since PQconnectdb returns a connection object either way.
    PQfinish(conn);
    return ok;
}

// Doubles each double quote so the name stays one quoted identifier, a"b becoming "a""b"; the
// statement runs in the postgres database.
bool PgServer::createDatabase(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return run(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE \"%1\"").arg(quoted));
}
