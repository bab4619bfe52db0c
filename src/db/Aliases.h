// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace velorin::db {

// Where an alias leads: today a folder of table files (path=). Only TableStorageFactory looks
// inside, so that another kind of storage is one more kind here and one more case there.
struct AliasTarget
{
    enum class Kind
    {
        Folder
    };
    Kind kind = Kind::Folder;
    QString folder;
};

// Database aliases: each names a folder of table files. Read from an INI file with one
// section per alias and `path=DIR`, the first file found of searchPath(). A relative DIR is
// relative to the INI file's folder; a DIR beginning with ~/, $HOME, $XDG_DATA_HOME or
// $XDG_CONFIG_HOME starts from that folder (the XDG defaults apply when a variable is unset).
class Aliases
{
public:
    Aliases() = default;

    // The files looked at, in order: $VELORIN_ALIASES alone when it is set; otherwise
    // $XDG_CONFIG_HOME/velorin/aliases.ini, aliases.ini in executableDir, then
    // velorin/aliases.ini in $XDG_DATA_HOME and in each folder of $XDG_DATA_DIRS.
    static QStringList searchPath(const QString& executableDir);
    // The aliases of the first file of searchPath() beside this program's executable.
    static Aliases fromEnvironment();
    // The aliases of the first of `files` that exists; a file that exists but cannot be used
    // still ends the search, so a broken file is reported rather than passed over.
    static Aliases fromFirstFound(const QStringList& files);
    // The aliases of one INI file; a missing, unreadable or malformed file gives no aliases.
    static Aliases fromFile(const QString& iniPath);

    void add(const QString& alias, const QString& directory);
    bool contains(const QString& alias) const;
    // Where the alias leads; EDatabaseError with whyUnknown() when it is unknown.
    AliasTarget target(const QString& alias) const;
    // The alias's folder; EDatabaseError with whyUnknown() when it is unknown.
    QString directory(const QString& alias) const;

    // Why `alias` is not configured: the files looked at, in order, and what was wrong with
    // the one found.
    QString whyUnknown(const QString& alias) const;
    // The file the aliases were read from; empty when none was found.
    QString file() const { return m_file; }
    // What was wrong with file(); empty when it was read.
    QString problem() const { return m_problem; }

private:
    void read(const QString& iniPath);

    QMap<QString, AliasTarget> m_targets; // keyed by lower-cased alias name
    QStringList m_lookedAt;
    QString m_file;
    QString m_problem;
};

} // namespace velorin::db
