// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "PgValues.h"

#include "NumberText.h"

#include <QLocale>
#include <cstring>

namespace velorin::db {

namespace {

// Digits with at most one point, no exponent, no trailing zero after the point and at most 15
// digits: already the text that formatting the number with 15 significant digits gives.
bool plainNumber(const char* text, int length)
{
    int digits = 0;
    bool point = false;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point && i > 0)
            point = true;
        else if (!(c == '-' && i == 0))
            return false;
    }
    if (digits == 0 || digits > 15 || text[length - 1] == '.')
        return false;
    // A leading zero is not significant but is kept: "0.5", never "00.5" or "05"; from
    // 0.00001 down the formatting writes an exponent.
    const int first = text[0] == '-' ? 1 : 0;
    if (text[first] == '0' && first + 1 < length && text[first + 1] != '.')
        return false;
    if (QByteArray::fromRawData(text + first, length - first).startsWith("0.0000"))
        return false;
    // The formatting writes a negative zero as 0.
    if (first == 1 && length == 2 && text[1] == '0')
        return false;
    return !point || text[length - 1] != '0';
}

} // namespace

QString PgValues::toEngine(FieldType type, const char* text, int length)
{
    switch (type) {
    case FieldType::Number: {
        // The same digits the SQLite file's numbers show: 15 significant, regional separator.
        QString number = plainNumber(text, length)
                             ? QString::fromLatin1(text, length)
                             : QString::number(QByteArray::fromRawData(text, length).toDouble(), 'g', 15);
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
    const double number = NumberText::toDouble(value, &ok);
    // Not a number at all: the server refuses it with its own message.
    return ok ? QString::number(number, 'g', 17) : value;
}

bool PgValues::appendEngineUtf8(FieldType type, const char* text, int length, bool pointIsDot,
                                QByteArray& out)
{
    switch (type) {
    case FieldType::Number:
        if (!plainNumber(text, length) || (!pointIsDot && std::memchr(text, '.', std::size_t(length))))
            return false;
        out.append(text, length);
        return true;
    case FieldType::DateTime:
        if (length <= 10) {
            out.append(text, length);
        } else if (length == 19 && std::memcmp(text + 10, " 00:00:00", 9) == 0) {
            out.append(text, 10);
        } else {
            out.append(text, 10);
            out.append('T');
            out.append(text + 11, length - 11);
        }
        return true;
    default:
        out.append(text, length);
        return true;
    }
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
