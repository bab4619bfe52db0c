// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgValues.h"

#include <QLocale>

namespace velorin::db {

QString PgValues::toEngine(FieldType type, const char* text, int length)
{
    switch (type) {
    case FieldType::Number: {
        // The same digits the SQLite file's numbers show: 15 significant, regional separator.
        QString number = QString::number(QByteArray::fromRawData(text, length).toDouble(), 'g', 15);
        const QString point = QLocale().decimalPoint();
        if (point != QStringLiteral("."))
            number.replace(QLatin1Char('.'), point);
        return number;
    }
    case FieldType::DateTime:
        return isoDateTime(QString::fromLatin1(text, length));
    default:
        return QString::fromUtf8(text, length);
    }
}

QString PgValues::toServer(FieldType type, const QString& value)
{
    if (type != FieldType::Number)
        return value;
    bool ok = false;
    double number = QLocale().toDouble(value, &ok);
    if (!ok)
        number = value.toDouble(&ok);
    // Not a number at all: the server refuses it with its own message.
    return ok ? QString::number(number, 'g', 17) : value;
}

QString PgValues::isoDateTime(const QString& serverText)
{
    // "2024-03-05" (a date column), "2024-03-05 00:00:00" or "2024-03-05 10:30:00.25".
    if (serverText.size() <= 10)
        return serverText;
    QString time = serverText.mid(11);
    if (time == QLatin1String("00:00:00"))
        return serverText.left(10);
    return serverText.left(10) + QLatin1Char('T') + time;
}

} // namespace velorin::db
