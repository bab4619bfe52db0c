// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// A workstation of its own for the server tests: opens YAPGEREK.DB through a server alias
// with CONNINFO and posts examination records, printing each record's NO once its post has
// returned. Stops after COUNT records (0: never) or at the first error, which it prints as
// "error: MESSAGE" before ending with status 1.
//   pg_writer_helper CONNINFO COUNT
#include "db/Aliases.h"
#include "db/Table.h"
#include "runtime/Exception.h"

#include <QCoreApplication>
#include <cstdio>

using velorin::db::Table;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: pg_writer_helper CONNINFO COUNT\n");
        return 2;
    }
    const int count = args[2].toInt();
    try {
        velorin::db::Aliases aliases;
        aliases.addServer(QStringLiteral("dorhasta"), args[1]);
        Table table;
        table.setAliases(aliases);
        table.setDatabaseName(QStringLiteral("dorhasta"));
        table.setTableName(QStringLiteral("YAPGEREK.DB"));
        table.open();
        for (int i = 0; count == 0 || i < count; ++i) {
            table.append();
            table.fieldByName(QStringLiteral("PNO"))->setAsString(QString::number(1 + i % 3));
            table.fieldByName(QStringLiteral("SIKAYETI"))->setAsString(QStringLiteral("Şikâyet %1").arg(i));
            table.post();
            std::printf("%s\n", qPrintable(table.fieldByName(QStringLiteral("NO"))->asString()));
            std::fflush(stdout);
        }
    } catch (const velorin::Exception& e) {
        std::printf("error: %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    return 0;
}
