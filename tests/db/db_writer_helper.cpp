// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// A second process for the engine tests.
//   post DIR  : posts examination records into DIR/YAPGEREK.DB for ever, printing each
//               record's NO once its post has returned.
//   readonly DIR : as user nobody, starts and posts a record in DIR/YAPGEREK.DB and prints
//               the error and whether the record stayed pending.
//   lock DIR  : holds an exclusive lock on DIR/YAPGEREK.DB, prints "locked" and waits
//               until its standard input closes.
//   open DIR TABLE : as user nobody, opens DIR/TABLE and prints its record count or the error.
//   aliases NAME : prints the folder of the alias NAME found the usual way, or "none".
//   fill DIR BYTES : with files limited to BYTES, appends records to DIR/YAPGEREK.DB until a
//               post fails; prints the records stored, the error and whether the record stayed
//               pending.
//   openfull DIR : fills the file system that holds DIR, then opens DIR/YAPGEREK.DB and prints
//               its record count or the error.
#include "db/Aliases.h"
#include "db/Table.h"
#include "runtime/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

using velorin::db::Table;

namespace {

// Names the table `name` in folder dir under the alias `alias`, ready to open.
void nameTable(Table& table, const QString& alias, const QString& dir, const QString& name)
{
    velorin::db::Aliases aliases;
    aliases.add(alias, dir);
    table.setAliases(aliases);
    table.setDatabaseName(alias);
    table.setTableName(name);
}

int postForever(const QString& dir)
{
    Table table;
    nameTable(table, QStringLiteral("crash"), dir, QStringLiteral("YAPGEREK.DB"));
    table.open();
    for (int i = 0;; ++i) {
        table.append();
        table.fieldByName(QStringLiteral("PNO"))->setAsString(QString::number(1 + i % 5));
        table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("Şükrü %1").arg(i));
        table.fieldByName(QStringLiteral("SIKAYETI"))->setAsString(QString(120, QChar(u'ğ')));
        table.post();
        const QByteArray line = table.fieldByName(QStringLiteral("NO"))->asString().toLatin1() + '\n';
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
        std::fflush(stdout);
    }
}

int postAsNobody(const QString& dir)
{
    if (setgid(65534) != 0 || setuid(65534) != 0)
        return 3;
    Table table;
    nameTable(table, QStringLiteral("ro"), dir, QStringLiteral("YAPGEREK.DB"));
    try {
        table.open();
    } catch (const velorin::Exception& e) {
        std::puts(e.what());
        return 0;
    }
    std::printf("records %d\n", table.recordCount());
    table.insert();
    table.fieldByName(QStringLiteral("ADI"))->setAsString(QStringLiteral("r"));
    try {
        table.post();
        std::puts("stored");
    } catch (const velorin::Exception& e) {
        std::puts(e.what());
    }
    std::puts(table.state() == velorin::db::DataSetState::Insert ? "pending" : "not pending");
    table.cancel();
    return 0;
}

int holdLock(const QString& dir)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QDir(dir).filePath(QStringLiteral("YAPGEREK.DB")).toUtf8().constData(), &db) !=
        SQLITE_OK)
        return 1;
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}

// Opens the table and prints its record count, or the error the opening gave.
int printOpening(Table& table)
{
    try {
        table.open();
        std::printf("records %d\n", table.recordCount());
    } catch (const velorin::Exception& e) {
        std::puts(e.what());
    }
    return 0;
}

int openAsNobody(const QString& dir, const QString& name)
{
    if (setgid(65534) != 0 || setuid(65534) != 0)
        return 3;
    Table table;
    nameTable(table, QStringLiteral("ro"), dir, name);
    return printOpening(table);
}

int fillUntilFull(const QString& dir, const QString& bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const auto limit = rlim_t(bytes.toLongLong());
    const rlimit value{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &value) != 0)
        return 3;
    Table table;
    nameTable(table, QStringLiteral("full"), dir, QStringLiteral("YAPGEREK.DB"));
    table.open();
    for (int stored = 0;; ++stored) {
        table.append();
        table.fieldByName(QStringLiteral("PNO"))->setAsString(QStringLiteral("7"));
        table.fieldByName(QStringLiteral("SIKAYETI"))->setAsString(QString(150, QChar(u'ş')));
        try {
            table.post();
        } catch (const velorin::Exception& e) {
            std::printf("stored %d\n%s\n%s\n", stored, e.what(),
                        table.state() == velorin::db::DataSetState::Insert ? "pending" : "not pending");
            table.cancel();
            return 0;
        }
    }
}

int openOnAFullDisk(const QString& dir)
{
    QFile filler(QDir(dir).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return 3;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    Table table;
    nameTable(table, QStringLiteral("full"), dir, QStringLiteral("YAPGEREK.DB"));
    return printOpening(table);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("open"))
        return openAsNobody(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("fill"))
        return fillUntilFull(args[2], args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("openfull"))
        return openOnAFullDisk(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("aliases")) {
        const auto aliases = velorin::db::Aliases::fromEnvironment();
        std::puts(aliases.contains(args[2]) ? qPrintable(aliases.directory(args[2])) : "none");
        return 0;
    }
    if (args.size() != 3)
        return 2;
    if (args[1] == QLatin1String("post"))
        return postForever(args[2]);
    if (args[1] == QLatin1String("readonly"))
        return postAsNobody(args[2]);
    if (args[1] == QLatin1String("lock"))
        return holdLock(args[2]);
    return 2;
}
