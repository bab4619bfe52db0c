// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "StrToDate.h"

namespace velorin {

namespace {

bool hasFourDigitYear(const QString& picture)
{
    return picture.contains(QLatin1String("yyyy"));
}

// The result keeps the last two digits of year and lies after today − 50 and no later than today +
// 50, one century back or forward from today's.
int withinFiftyYears(int year, int today)
{
    int full = today / 100 * 100 + year % 100;
    if (full > today + 50)
        full -= 100;
    else if (full <= today - 50)
        full += 100;
    return full;
}

} // namespace

QString shortDatePicture(const QLocale& locale)
{
    QString picture = locale.dateFormat(QLocale::ShortFormat);
    // Only pictures without "yyyy" are widened; every "yy" becomes "yyyy".
    if (!hasFourDigitYear(picture))
        picture.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return picture;
}

QDate strToDate(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // ISO is tried first, so yyyy-MM-dd is read whatever the locale.
    const QDate iso = QDate::fromString(trimmed, Qt::ISODate);
    if (iso.isValid())
        return iso;
    // A four-digit year is tried before the two-digit picture, so a full year typed is kept as
    // typed.
    const QDate full = locale.toDate(trimmed, shortDatePicture(locale));
    if (full.isValid())
        return full;
    const QString picture = locale.dateFormat(QLocale::ShortFormat);
    // A locale picture that already has four digits leaves no two-digit reading to try.
    if (hasFourDigitYear(picture))
        return {};
    const QDate shortYear = locale.toDate(trimmed, picture);
    if (!shortYear.isValid())
        return {};
    // Only the last two digits of the parsed year are used, whatever century the reader gave it.
    const int year = withinFiftyYears(shortYear.year(), QDate::currentDate().year());
    return QDate(year, shortYear.month(), shortYear.day());
}

} // namespace velorin
