// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "db/PgConnection.h"

#include <QString>
#include <QStringList>

namespace velorin::tests {

// Every row of a query on a server, its values joined by '|', a NULL written as `null`; a
// query that fails gives the one row "error: <message>".
inline QStringList pgRows(const db::PgConnection& connection, const QString& sql, const QString& null = {})
{
    const auto result = connection.exec(sql);
    if (!result.ok())
        return {QStringLiteral("error: %1").arg(result.errorMessage())};
    QStringList rows;
    for (int r = 0; r < result.rows(); ++r) {
        QStringList values;
        for (int c = 0; c < result.columns(); ++c)
            values << (result.isNull(r, c) ? null : result.text(r, c));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace velorin::tests
