// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "FormatDateTime.h"

namespace velorin {
namespace {

// Returns the first character that is neither a letter, a quote nor a space, so "dd.MM.yyyy" gives
// '.'; a format without one gives the fallback.
QChar firstSeparator(const QString& format, QChar fallback)
{
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return fallback;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QChar dateSeparator(const QLocale& locale)
{
    return firstSeparator(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QChar timeSeparator(const QLocale& locale)
{
    return firstSeparator(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
}

QString formatDateTime(const QString& picture, const QDateTime& value, const QLocale& locale)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    int i = 0;
    const int n = picture.size();
    // Counts the characters from i that equal c, ignoring case, so "DdDd" is one run of four.
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && picture.at(k).toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = picture.at(i);
        const QChar lower = c.toLower();
        // Quoted text is copied without its quotes. An unclosed quote makes the rest of the
        // picture literal, and i then jumps past the end.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = picture.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end;
            out += picture.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The separator comes from the locale, not from the picture, so "/" may be written as '.'.
        if (c == QLatin1Char('/')) {
            out += dateSeparator(locale);
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out += timeSeparator(locale);
            ++i;
            continue;
        }
        // The run always includes the character at i, so len is at least 1 and the loop always
        // advances.
        const int len = run(lower);
        if (lower == QLatin1Char('d')) {
            // Six or more d's give the long date and five the short date. Four give the full day
            // name, three the abbreviated name, two a zero-padded day and one the bare day.
            if (len >= 6)
                out += locale.toString(date, QLocale::LongFormat);
            else if (len == 5)
                out += locale.toString(date, QLocale::ShortFormat);
            else if (len == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (len == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += len == 2 ? twoDigits(date.day()) : QString::number(date.day());
        } else if (lower == QLatin1Char('m')) {
            // Any run of two or more m's writes the month in two digits; m never means minutes
            // here, n does.
            out += len >= 2 ? twoDigits(date.month()) : QString::number(date.month());
        } else if (lower == QLatin1Char('y')) {
            // One or two y's give the last two digits, so a year ending in 7 writes "07"; three or
            // more give the whole year number.
            out += len >= 3 ? QString::number(date.year()) : twoDigits(date.year() % 100);
        } else if (lower == QLatin1Char('h')) {
            out += len >= 2 ? twoDigits(time.hour()) : QString::number(time.hour());
        } else if (lower == QLatin1Char('n')) {
            out += len >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
        } else if (lower == QLatin1Char('s')) {
            out += len >= 2 ? twoDigits(time.second()) : QString::number(time.second());
        } else {
            // Other characters are copied as the whole run, keeping their case.
            out += picture.mid(i, len);
        }
        i += len;
    }
    return out;
}

} // namespace velorin
