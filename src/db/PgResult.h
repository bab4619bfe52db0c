// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <memory>

struct pg_result;

namespace velorin::db {

// The result of one statement sent to a PostgreSQL server; freed when it goes out of scope.
// Values are read in text form.
class PgResult
{
public:
    PgResult() = default;
    explicit PgResult(pg_result* result);

    // Commands without rows and queries with rows both count as success.
    bool ok() const;
    bool hasRows() const;
    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    // The value's bytes as the server sent them, valid while the result lives.
    const char* data(int row, int column) const;
    int length(int row, int column) const;
    // "COMMIT", "ROLLBACK", "UPDATE 1", ...
    QString commandStatus() const;
    // The server's message for a failed statement, without its trailing line break.
    QString errorMessage() const;
    // The five-character SQLSTATE of a failed statement; empty when there is none (the
    // connection broke before the server answered).
    QString sqlState() const;
    pg_result* handle() const { return m_result.get(); }

private:
    struct Free
    {
        void operator()(pg_result* result) const;
    };
    std::unique_ptr<pg_result, Free> m_result;
};

} // namespace velorin::db
