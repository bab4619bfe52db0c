// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "widgets/core/TApplication.h"

#include <QFile>
#include <QString>
#include <QTextStream>
#include <cstdio>

namespace velorin::bench {

// Error messages the program would show in its error box go to stderr, where scripts/bench
// shows them.
inline void reportErrorsOnStderr(widgets::TApplication& application)
{
    application.setErrorHandler(
        [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });
}

// Writes the aliases file `file` with the one alias `alias` described by `line` ("path=…" or
// "server=…") and has the program read it (VELORIN_ALIASES).
inline bool useAliases(const QString& file, const QString& alias, const QString& line)
{
    QFile ini(file);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream(&ini) << "[" << alias << "]\n" << line << "\n";
    qputenv("VELORIN_ALIASES", QFile::encodeName(file));
    return true;
}

} // namespace velorin::bench
