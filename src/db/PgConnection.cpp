// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgConnection.h"

#include <QByteArray>
#include <array>
#include <libpq-fe.h>

namespace velorin::db {

namespace {

// Parameters in text form; a missing value is SQL NULL.
class Parameters
{
public:
    explicit Parameters(const PgConnection::Values& values)
    {
        m_bytes.reserve(values.size());
        m_pointers.reserve(values.size());
        for (const auto& value : values) {
            m_bytes.push_back(value ? value->toUtf8() : QByteArray());
            // A null pointer is how libpq receives an SQL NULL parameter; a present value, even an
            // empty one, points at its own bytes, which m_bytes keeps alive while this object
            // lives.
            m_pointers.push_back(value ? m_bytes.back().constData() : nullptr);
        }
    }
    int count() const { return int(m_pointers.size()); }
    const char* const* values() const { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<const char*> m_pointers;
};

// libpq waits without bound by default: a connection attempt to a server that vanished from
// the network for the system's TCP time-out (minutes), a statement sent to it for a quarter
// of an hour, the window waiting all the while. These bounds come first, so that whatever the
// connection string itself says wins.
struct ConnectParameters
{
    // The values pair with keywords by position: 10 s to connect, 15000 ms of unacknowledged data
    // before the link is dropped, and keepalive probes after 30 s idle, every 10 s, three of them,
    // so a silent peer is given up after about 30 + 3 × 10 = 60 s. The connection string sits
    // last, in the dbname slot.
    explicit ConnectParameters(const QString& connectionString)
        : connection(connectionString.toUtf8()), values{"10",   "15000", "30",
                                                        "10",   "3",     connection.constData(),
                                                        nullptr}
    {
    }
    // Both arrays end in nullptr, which is how libpq finds where they stop.
    static constexpr std::array<const char*, 7> keywords{"connect_timeout",
                                                         "tcp_user_timeout",
                                                         "keepalives_idle",
                                                         "keepalives_interval",
                                                         "keepalives_count",
                                                         "dbname",
                                                         nullptr};
    // Holds the bytes whose pointer sits in values, so it is declared, and therefore built, before
    // values.
    const QByteArray connection;
    const std::array<const char*, 7> values;
};

} // namespace

pg_conn* PgConnection::startConnecting(const QString& connectionString)
{
    const ConnectParameters parameters(connectionString);
    // expand_dbname: the string is a connection string or a URI, not a database name.
    return PQconnectStartParams(ConnectParameters::keywords.data(), parameters.values.data(), 1);
}

QString PgConnection::setting(const QString& keyword) const
{
    if (!m_conn)
        return {};
    QString value;
    PQconninfoOption* options = PQconninfo(m_conn);
    // PQconninfo may return null when out of memory; the loop then does nothing and an empty value
    // is returned. The array ends at an entry with a null keyword.
    for (PQconninfoOption* option = options; option && option->keyword; ++option) {
        if (keyword == QLatin1String(option->keyword) && option->val)
            value = QString::fromUtf8(option->val);
    }
    PQconninfoFree(options);
    return value;
}

PgConnection::~PgConnection()
{
    close();
}

bool PgConnection::open(const QString& connectionString)
{
    close();
    const ConnectParameters parameters(connectionString);
    m_conn = PQconnectdbParams(ConnectParameters::keywords.data(), parameters.values.data(), 1);
    // libpq returns null only when it cannot allocate the connection object; there is then no
    // handle to ask for a message, so the reason is kept in m_openError.
    if (!m_conn) {
        m_openError = QStringLiteral("out of memory");
        return false;
    }
    // Server notices (a session ended by the administrator, ...) are for logs, not for users.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    // The message is read before PQfinish frees the handle it lives in; a session whose setup
    // failed counts as not opened at all.
    if (PQstatus(m_conn) != CONNECTION_OK || !setUpSession()) {
        m_openError = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        return false;
    }
    m_openError.clear();
    // The cancel handle carries the new server process's key, so it is made again for each
    // session.
    renewCancel();
    return true;
}

void PgConnection::renewCancel()
{
    // cancel() may run on another thread; the mutex keeps it from using a handle that is being
    // freed here.
    const std::lock_guard<std::mutex> lock(m_cancelMutex);
    if (m_cancelHandle)
        PQfreeCancel(m_cancelHandle);
    m_cancelHandle = m_conn ? PQgetCancel(m_conn) : nullptr;
}

void PgConnection::cancel()
{
    const std::lock_guard<std::mutex> lock(m_cancelMutex);
    if (!m_cancelHandle)
        return;
    char error[256];
    // The outcome is not reported here; when the request takes effect, the statement being waited
    // for fails.
    PQcancel(m_cancelHandle, error, int(sizeof error));
}

bool PgConnection::setUpSession()
{
    // Values travel as text: dates must read back in the one form the engine parses.
    PGresult* result = PQexec(m_conn, "SET client_encoding TO 'UTF8'; SET DateStyle TO 'ISO, YMD'; "
                                      "SET extra_float_digits TO 1");
    // PQexec returns only the last of the three results and stops at the first failing statement,
    // so this one status covers the whole setup.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return ok;
}

void PgConnection::close()
{
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    // Prepared statements belong to the server session, so their names go with it; execPrepared()
    // prepares them again in the next one.
    m_prepared.clear();
    renewCancel();
}

bool PgConnection::isBroken() const
{
    // A connection that was never opened or was closed is not broken: only a live handle whose
    // status went bad counts.
    return m_conn && PQstatus(m_conn) == CONNECTION_BAD;
}

bool PgConnection::reconnect()
{
    if (!m_conn)
        return false;
    m_prepared.clear();
    // PQreset closes the socket and connects again with the parameters the handle was made with,
    // the time bounds included.
    PQreset(m_conn);
    const bool ok = PQstatus(m_conn) == CONNECTION_OK && setUpSession();
    renewCancel();
    return ok;
}

QString PgConnection::errorMessage() const
{
    // While closed, the reason of the last failed open(); otherwise libpq's latest message for the
    // handle.
    if (!m_conn)
        return m_openError;
    return QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
}

int PgConnection::socket() const
{
    return m_conn ? PQsocket(m_conn) : -1;
}

int PgConnection::backendPid() const
{
    return m_conn ? PQbackendPID(m_conn) : 0;
}

PgResult PgConnection::exec(const QString& sql) const
{
    return PgResult(PQexec(m_conn, sql.toUtf8().constData()));
}

PgResult PgConnection::exec(const QString& sql, const Values& values) const
{
    const Parameters parameters(values);
    // Null types let the server infer each parameter's type; the final 0 asks for results in text
    // form.
    return PgResult(PQexecParams(m_conn, sql.toUtf8().constData(), parameters.count(), nullptr,
                                 parameters.values(), nullptr, nullptr, 0));
}

PgResult PgConnection::execPrepared(const QString& name, const QString& sql, const Values& values)
{
    const QByteArray statementName = name.toUtf8();
    // Names are remembered without their SQL: a name must always come with the same statement
    // text, or the first one prepared under it runs. Callers therefore put what varies, such as
    // written field positions, into the name.
    if (!m_prepared.contains(name)) {
        PgResult prepared(PQprepare(m_conn, statementName.constData(), sql.toUtf8().constData(),
                                    int(values.size()), nullptr));
        // A failed prepare leaves the name unremembered, so the next call prepares again; the
        // failed result carries the reason.
        if (!prepared.ok())
            return prepared;
        m_prepared.insert(name);
    }
    const Parameters parameters(values);
    return PgResult(PQexecPrepared(m_conn, statementName.constData(), parameters.count(), parameters.values(),
                                   nullptr, nullptr, 0));
}

bool PgConnection::send(const QString& sql)
{
    // Only queues the statement; receive() must follow before any other statement on this
    // connection.
    return PQsendQuery(m_conn, sql.toUtf8().constData()) == 1;
}

PgResult PgConnection::receive()
{
    PgResult last;
    // libpq needs every result read until it returns null before the connection takes another
    // command; only the last, which holds the statement's outcome, is kept.
    while (PGresult* result = PQgetResult(m_conn))
        last = PgResult(result);
    return last;
}

bool PgConnection::beginCopy(const QString& sql)
{
    // The result is freed on return; only its status matters, PGRES_COPY_IN meaning the server now
    // waits for rows.
    const PgResult result(PQexec(m_conn, sql.toUtf8().constData()));
    return PQresultStatus(result.handle()) == PGRES_COPY_IN;
}

bool PgConnection::putCopyData(const QByteArray& rows)
{
    return PQputCopyData(m_conn, rows.constData(), int(rows.size())) == 1;
}

PgResult PgConnection::endCopy()
{
    // A null error message ends the COPY normally instead of aborting it.
    PQputCopyEnd(m_conn, nullptr);
    PgResult last;
    while (PGresult* result = PQgetResult(m_conn))
        last = PgResult(result);
    return last;
}

bool PgConnection::consumeInput()
{
    return m_conn && PQconsumeInput(m_conn) == 1;
}

std::vector<PgConnection::Notification> PgConnection::takeNotifications()
{
    std::vector<Notification> notifications;
    if (!m_conn)
        return notifications;
    // Each notification is handed over once, oldest first, and must be freed with PQfreemem after
    // its fields are copied.
    while (PGnotify* notify = PQnotifies(m_conn)) {
        notifications.push_back(
            {QString::fromUtf8(notify->relname), QString::fromUtf8(notify->extra), notify->be_pid});
        PQfreemem(notify);
    }
    return notifications;
}

QString PgConnection::quoted(const QString& identifier)
{
    // Embedded double quotes are doubled: a"b becomes "a""b". Quoting keeps letter case, which
    // PostgreSQL would otherwise fold to lower case.
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace velorin::db
