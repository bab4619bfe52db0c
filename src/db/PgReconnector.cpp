// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgReconnector.h"

#include "PgConnection.h"

#include <libpq-fe.h>

namespace velorin::db {

PgReconnector::PgReconnector(QString connectionString, QObject* parent)
    : QObject(parent), m_connectionString(std::move(connectionString))
{
    // Each tick starts one probe connection, unless the previous one is still under way.
    connect(&m_timer, &QTimer::timeout, this, &PgReconnector::attempt);
}

PgReconnector::~PgReconnector()
{
    endAttempt();
}

void PgReconnector::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void PgReconnector::stop()
{
    m_timer.stop();
    endAttempt();
}

void PgReconnector::attempt()
{
    // A probe still in progress is left to finish rather than replaced.
    if (m_attempt)
        return;
    m_attempt = PgConnection::startConnecting(m_connectionString);
    // A null handle or one that failed at once is dropped; the timer tries again on its next tick.
    if (!m_attempt || PQstatus(m_attempt) == CONNECTION_BAD) {
        endAttempt();
        return;
    }
    // A new connection begins as if its last step had asked to write.
    watch(true);
}

void PgReconnector::watch(bool forWriting)
{
    // Deleted later: this runs from the old notifier's own signal.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
    }
    // Looked up at every step, because libpq may move to another socket while it tries further
    // hosts or addresses.
    const int socket = PQsocket(m_attempt);
    if (socket < 0) {
        endAttempt();
        return;
    }
    m_notifier =
        new QSocketNotifier(socket, forWriting ? QSocketNotifier::Write : QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PgReconnector::poll);
}

void PgReconnector::poll()
{
    switch (PQconnectPoll(m_attempt)) {
    case PGRES_POLLING_READING:
        watch(false);
        return;
    case PGRES_POLLING_WRITING:
        watch(true);
        return;
    // The probe is only a test: it is closed, the timer stops, and the owner makes its real
    // connection.
    case PGRES_POLLING_OK:
        endAttempt();
        m_timer.stop();
        Q_EMIT reachable();
        return;
    // PGRES_POLLING_FAILED: the probe is closed and the still running timer starts the next one.
    default:
        endAttempt();
        return;
    }
}

void PgReconnector::endAttempt()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
    }
    // Deleted later for the same reason as in watch(): this can run from the notifier's own
    // signal.
    m_notifier = nullptr;
    if (m_attempt)
        PQfinish(m_attempt);
    m_attempt = nullptr;
}

} // namespace velorin::db
