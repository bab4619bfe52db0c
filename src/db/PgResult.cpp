// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgResult.h"

#include <libpq-fe.h>

namespace velorin::db {

void PgResult::Free::operator()(pg_result* result) const
{
    // The unique_ptr calls this only for a non-null result.
    PQclear(result);
}

PgResult::PgResult(pg_result* result) : m_result(result) {}

bool PgResult::ok() const
{
    const ExecStatusType status = PQresultStatus(m_result.get());
    // A missing result, as after a lost connection, never counts as success.
    return m_result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

bool PgResult::hasRows() const
{
    return m_result && PQresultStatus(m_result.get()) == PGRES_TUPLES_OK;
}

int PgResult::rows() const
{
    // No result reads as zero rows and zero columns.
    return m_result ? PQntuples(m_result.get()) : 0;
}

int PgResult::columns() const
{
    return m_result ? PQnfields(m_result.get()) : 0;
}

bool PgResult::isNull(int row, int column) const
{
    // Row and column must lie within rows() and columns() of an existing result.
    return PQgetisnull(m_result.get(), row, column) != 0;
}

QString PgResult::text(int row, int column) const
{
    // The length is passed so the text is taken exactly as sent, without scanning for a
    // terminator.
    return QString::fromUtf8(PQgetvalue(m_result.get(), row, column),
                             PQgetlength(m_result.get(), row, column));
}

const char* PgResult::data(int row, int column) const
{
    return PQgetvalue(m_result.get(), row, column);
}

int PgResult::length(int row, int column) const
{
    return PQgetlength(m_result.get(), row, column);
}

QString PgResult::commandStatus() const
{
    return m_result ? QString::fromUtf8(PQcmdStatus(m_result.get())) : QString();
}

QString PgResult::errorMessage() const
{
    if (!m_result)
        return QStringLiteral("no answer from the server");
    // The primary field is the message alone, without detail, hint or severity prefix; results
    // made by libpq itself may lack it, hence the whole message as fallback.
    const char* primary = PQresultErrorField(m_result.get(), PG_DIAG_MESSAGE_PRIMARY);
    if (primary)
        return QString::fromUtf8(primary);
    return QString::fromUtf8(PQresultErrorMessage(m_result.get())).trimmed();
}

QString PgResult::sqlState() const
{
    // A null result has no SQLSTATE, so callers get an empty string.
    const char* state = m_result ? PQresultErrorField(m_result.get(), PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

} // namespace velorin::db
