// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace velorin {

// The locale's short date picture (Qt's pattern letters) with the year always in four
// digits, so a date shown in it reads back as the same date.
QString shortDatePicture(const QLocale& locale = QLocale());

// Reads a date typed in the locale's short date format, in that format with a four-digit
// year where it has two, or as ISO yyyy-MM-dd. A two-digit year falls within fifty years of
// today. Surrounding blanks are ignored; an invalid date comes back for anything else.
QDate strToDate(const QString& text, const QLocale& locale = QLocale());

} // namespace velorin
