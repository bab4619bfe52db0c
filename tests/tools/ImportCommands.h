// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace velorin::tests {

// velorin-db's command line `command` that imports the files `sources` of `folder` into
// `table` (a name in that folder, or a path), naming the two fields.
inline QStringList importCommand(const QString& command, const QString& folder, const QStringList& sources,
                                 const QString& table, const QString& headword, const QString& translation)
{
    const QDir dir(folder);
    QStringList arguments{command};
    for (const QString& source : sources)
        arguments << dir.filePath(source);
    return arguments << dir.filePath(table) << QStringLiteral("--headword") << headword
                     << QStringLiteral("--translation") << translation;
}

// The dictd dictionary t.index and t.dict.dz of `folder`.
inline QStringList importDictd(const QString& folder, const QString& table,
                               const QString& headword = QStringLiteral("Esp"),
                               const QString& translation = QStringLiteral("Eng"))
{
    return importCommand(QStringLiteral("import-dictd"), folder,
                         {QStringLiteral("t.index"), QStringLiteral("t.dict.dz")}, table, headword,
                         translation);
}

// The StarDict dictionary d.ifo of `folder`.
inline QStringList importStarDict(const QString& folder, const QString& table,
                                  const QString& headword = QStringLiteral("Esp"),
                                  const QString& translation = QStringLiteral("Eng"))
{
    return importCommand(QStringLiteral("import-stardict"), folder, {QStringLiteral("d.ifo")}, table,
                         headword, translation);
}

} // namespace velorin::tests
