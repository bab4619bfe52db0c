// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace velorin::tools {

// Copies a table the engine opens, with its fields, primary key, indexes and records, between
// a table file and a table on a PostgreSQL server, either way (or file to file, server to
// server). The target must not exist: it is made whole or not at all, a file through a
// temporary file, a server table in one transaction.
class TableCopier
{
public:
    // A table file's path, or server:CONNINFO:TABLE for a table on a server.
    struct Place
    {
        QString file;
        QString connection;
        QString table;
        bool onServer() const { return !connection.isEmpty(); }
        static Place parse(const QString& text);
        QString describe() const;
    };

    struct Report
    {
        std::int64_t records = 0;
        int indexes = 0;
    };

    static Report copy(const Place& source, const Place& target);
    // Each table file into a server table named after the file's stem, all in one transaction.
    static std::vector<Report> copyFilesToServer(const QStringList& files, const QString& connection);
};

} // namespace velorin::tools
