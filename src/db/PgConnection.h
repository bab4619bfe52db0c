// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "PgResult.h"

#include <QSet>
#include <QString>
#include <mutex>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_cancel;

namespace velorin::db {

// One connection to a PostgreSQL server, made from a libpq connection string
// ("host=... dbname=..." or "service=..."); closed when it goes out of scope. Every
// statement is sent with its values as separate text parameters, never spliced into SQL.
class PgConnection
{
public:
    using Values = std::vector<std::optional<QString>>;

    struct Notification
    {
        QString channel;
        QString payload;
        int senderPid = 0;
    };

    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Connects; false with errorMessage() set when the server cannot be reached or refuses.
    // The session then speaks UTF-8 and ISO dates.
    bool open(const QString& connectionString);
    void close();
    bool isOpen() const { return m_conn != nullptr; }
    // The connection was open and is gone: the server went away or the network failed.
    bool isBroken() const;
    // Connects again with the same settings; false with errorMessage() set on failure.
    // Prepared statements and LISTEN registrations of the old session are gone.
    bool reconnect();
    pg_conn* handle() const { return m_conn; }
    QString errorMessage() const;
    int socket() const;
    int backendPid() const;

    PgResult exec(const QString& sql) const;
    PgResult exec(const QString& sql, const Values& values) const;
    // Runs a statement prepared once per session under `name`.
    PgResult execPrepared(const QString& name, const QString& sql, const Values& values);

    // A statement sent without waiting for its answer, which receive() then waits for: the
    // server works on it meanwhile. One at a time.
    bool send(const QString& sql);
    PgResult receive();

    // COPY ... FROM STDIN: start it, send rows in the server's text format, then end it;
    // the result of the whole COPY comes from endCopy().
    bool beginCopy(const QString& sql);
    bool putCopyData(const QByteArray& rows);
    PgResult endCopy();

    // Asks the server to end the statement this connection runs; may be called from any
    // thread while another one waits for that statement, which then fails.
    void cancel();

    // Reads what the server sent without waiting; false when the connection broke.
    bool consumeInput();
    // The notifications received so far, oldest first.
    std::vector<Notification> takeNotifications();

    // An identifier (table, field or index name) quoted for SQL, letter case kept.
    static QString quoted(const QString& identifier);
    // A connection begun without waiting (PQconnectStart), with the same bounds on waiting
    // for the server that open() sets; the caller follows it with PQconnectPoll.
    static pg_conn* startConnecting(const QString& connectionString);
    // The value of a libpq setting (connect_timeout, host, ...) this connection was made with.
    QString setting(const QString& keyword) const;

private:
    bool setUpSession();
    // The handle cancel() uses, made for each new session.
    void renewCancel();

    pg_conn* m_conn = nullptr;
    std::mutex m_cancelMutex;
    pg_cancel* m_cancelHandle = nullptr;
    QString m_openError;
    QSet<QString> m_prepared;
};

} // namespace velorin::db
