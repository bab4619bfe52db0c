// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace velorin::db {

// Where an alias leads: a folder of table files (path=) or a database server (server=). Only
// TableStorageFactory looks inside, so that another kind of storage is one more kind here and
// one more case there.
struct AliasTarget
{
    enum class Kind
    {
        Folder,
        Server
    };
    Kind kind = Kind::Folder;
    QString folder;
    // The libpq connection string of a server.
    QString connection;
};

// Database aliases: each names a folder of table files, or a PostgreSQL database. Read from
// an INI file with one section per alias, the first file found of searchPath(). A section
// with `path=DIR` leads to a folder: a relative DIR is relative to the INI file's folder; a
// DIR beginning with ~/, $HOME, $XDG_DATA_HOME or $XDG_CONFIG_HOME starts from that folder
// (the XDG defaults apply when a variable is unset). A section with `server=` instead holds
// a libpq connection string ("host=clinic.local dbname=clinic user=reception") or names a
// service ("service=clinic"); it may not hold a password, which belongs in libpq's own files.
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
    void addServer(const QString& alias, const QString& connectionString);
    bool contains(const QString& alias) const;
    // Where the alias leads; EDatabaseError with whyUnknown() when it is unknown, and with
    // what is wrong when its section cannot be used (a server= line with a password, ...).
    AliasTarget target(const QString& alias) const;
    // The alias's folder; EDatabaseError with whyUnknown() when it is unknown.
    QString directory(const QString& alias) const;
    // What is wrong with a connection string for an alias; empty when it can be used.
    static QString serverProblem(const QString& connectionString);

    // Why `alias` is not configured: the files looked at, in order, and what was wrong with
    // the one found.
    QString whyUnknown(const QString& alias) const;
    // The file the aliases were read from; empty when none was found.
    QString file() const { return m_file; }
    // What was wrong with file(); empty when it was read.
    QString problem() const { return m_problem; }

private:
    void read(const QString& iniPath);

    // Keyed by lower-cased alias name.
    QMap<QString, AliasTarget> m_targets;
    // Aliases whose section cannot be used, with the reason.
    QMap<QString, QString> m_broken;
    QStringList m_lookedAt;
    QString m_file;
    QString m_problem;
};

} // namespace velorin::db
