// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "NumberText.h"

#include <QLocale>

namespace velorin::db {

// Prints fifteen significant digits in 'g' form, so large or tiny values may take an exponent.
// Only the point is then swapped for the locale's separator: 12.5 becomes "12,5" where it is a
// comma.
QString NumberText::fromDouble(double value)
{
    QString text = QString::number(value, 'g', 15);
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

double NumberText::toDouble(QStringView text, bool* ok)
{
    // Whole numbers, the most common, read without asking the locale.
    bool read = false;
    double value = text.toDouble(&read);
    // A text that fails in C form is retried only if it contains the locale's separator. The
    // separator is then turned into a point. Failing both ways returns 0.
    if (!read) {
        const QString point = QLocale().decimalPoint();
        if (point != QStringLiteral(".") && text.contains(point)) {
            QString dotted = text.toString();
            dotted.replace(point, QStringLiteral("."));
            value = QStringView(dotted).toDouble(&read);
        }
    }
    if (ok)
        *ok = read;
    return read ? value : 0;
}

} // namespace velorin::db
