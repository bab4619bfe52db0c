// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <QStringView>

namespace velorin::db {

// The text the engine holds for a Number value: at most 15 significant digits, the regional
// decimal separator, no group separators ("12,5" where the separator is a comma). Reading it
// takes '.' as well, so that files and servers written where the separator is '.' still read.
class NumberText
{
public:
    static QString fromDouble(double value);
    // The value, or 0 with *ok false when the text is no number.
    static double toDouble(QStringView text, bool* ok = nullptr);
};

} // namespace velorin::db
