// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "FieldType.h"

#include <QString>

namespace velorin::db {

// Field values between the text form a PostgreSQL server reads and writes and the text form
// the engine holds (numbers with the regional decimal separator, dates in ISO 8601 with a
// 'T' and without the time at midnight, as the SQLite files hold them).
class PgValues
{
public:
    // The server's text of a value (DateStyle ISO) as the engine holds it.
    static QString toEngine(FieldType type, const char* text, int length);
    // The engine's text of a value as the server reads it; numbers with '.', full precision.
    static QString toServer(FieldType type, const QString& value);
    // A date-time as the server writes it ("2024-03-05 10:30:00") in the engine's form.
    static QString isoDateTime(const QString& serverText);
    // Appends the engine's form of a value to `out` as UTF-8 and returns true where that needs
    // no conversion through a number (most values); false, with `out` unchanged, otherwise.
    static bool appendEngineUtf8(FieldType type, const char* text, int length, bool pointIsDot,
                                 QByteArray& out);
};

} // namespace velorin::db
