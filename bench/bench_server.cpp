// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// The clinic tables on a local PostgreSQL server (a throwaway one, written to disk as a real
// one is) against the same tables as SQLite files:
//   server_post_ms          one examination saved on the examination page's tables, median
//   server_page_open_ratio  the examination page opened with 10,000 patients and 100,000
//                           examinations, server time over SQLite time (medians)
//   server_refresh_ms       from the notification of another workstation's save until the
//                           examination shows here, median
//   server_refresh_held_ms  the longest the event loop was held meanwhile, median
//   server_reload_ms        the same for a notification that does not say what changed (an
//                           older writer): the whole table reloaded
//   server_reload_held_ms   the longest the event loop was held meanwhile, median
//   server_inserts_per_s    examinations saved by 8 workstations at once
// With --writer CONNINFO N it is one of those workstations: it opens the table, prints
// "ready", waits for a line on its standard input, saves N examinations and prints "done".
#include "BenchSetup.h"
#include "ClinicGenerator.h"
#include "EventLoopHold.h"
#include "PgServer.h"
#include "TableCopier.h"
#include "clinic/TabsFrame.h"
#include "db/Aliases.h"
#include "db/DataSource.h"
#include "db/PgConnection.h"
#include "db/SqliteConnection.h"
#include "db/Table.h"
#include "widgets/core/TApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using velorin::db::Table;

namespace {

constexpr int kPatients = 10000;
constexpr int kExaminations = 100000;
constexpr int kWriters = 8;
constexpr int kWrites = 500;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A connection string, or a folder for the SQLite files.
void nameTable(Table& table, const QString& connection, const QString& name)
{
    velorin::db::Aliases aliases;
    if (connection.startsWith(QLatin1Char('/')))
        aliases.add(QStringLiteral("dorhasta"), connection);
    else
        aliases.addServer(QStringLiteral("dorhasta"), connection);
    table.setAliases(aliases);
    table.setDatabaseName(QStringLiteral("dorhasta"));
    table.setTableName(name);
}

void fillExamination(Table& exams, int i)
{
    exams.append();
    exams.fieldByName(QStringLiteral("SIKAYETI"))->setAsString(QStringLiteral("Baş ağrısı %1").arg(i));
    exams.fieldByName(QStringLiteral("TARIH"))->setAsString(QStringLiteral("2026-12-11"));
}

int writer(const QString& connection, int count)
{
    Table exams;
    nameTable(exams, connection, QStringLiteral("YAPGEREK.DB"));
    exams.open();
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    for (int i = 0; i < count; ++i) {
        fillExamination(exams, i);
        exams.fieldByName(QStringLiteral("PNO"))->setAsString(QString::number(1001 + i % kPatients));
        exams.post();
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}

// HASTA.DB and YAPGEREK.DB in `folder`: generated patients, examinations repeated up to the count.
void makeClinic(const QString& folder)
{
    velorin::tools::ClinicGenerator::create(folder, kPatients);
    velorin::db::SqliteConnection db;
    db.open(QDir(folder).filePath(QStringLiteral("YAPGEREK.DB")));
    QStringList columns;
    const auto& layout = velorin::tools::ClinicGenerator::examinationColumns();
    for (std::size_t i = 1; i < layout.size(); ++i)
        columns << velorin::db::SqliteConnection::quoted(layout[i].name);
    const QString list = columns.join(QLatin1Char(','));
    while (db.queryText(QStringLiteral("SELECT count(*) FROM YAPGEREK")).toInt() < kExaminations)
        db.exec(QStringLiteral(
                    "INSERT INTO YAPGEREK (%1) SELECT %1 FROM YAPGEREK LIMIT %2 - (SELECT count(*) FROM "
                    "YAPGEREK)")
                    .arg(list)
                    .arg(kExaminations));
}

// Milliseconds to create the examination page, which opens both tables; the median of five.
double pageOpen()
{
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        auto page = std::make_unique<velorin::clinic::TFmeTabs>();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// The examination page's two tables: examinations of the current patient.
struct Workstation
{
    Table patients;
    velorin::db::DataSource patientSource;
    Table exams;

    explicit Workstation(const QString& connection)
    {
        nameTable(patients, connection, QStringLiteral("HASTA.DB"));
        patientSource.setDataSet(&patients);
        nameTable(exams, connection, QStringLiteral("YAPGEREK.DB"));
        exams.setIndexName(QStringLiteral("pn1"));
        exams.setMasterSource(&patientSource);
        exams.setMasterFields(QStringLiteral("PNO"));
        patients.open();
        exams.open();
    }
};

struct Held
{
    double ms;
    double heldMs;
};

// Runs the event loop from now until shown(): how long that took, and the longest the loop
// was held meanwhile.
template <typename Shown> Held untilShown(Shown shown)
{
    EventLoopHold hold;
    hold.start();
    while (!shown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = hold.elapsedMs();
    return {ms, hold.longestMs()};
}

// Reception saves an examination of the patient the examination room shows: the time until it
// shows there. Then a notification that names nothing, as an older writer sends it.
void refreshFigures(const QString& connection, Held* refresh, Held* reload)
{
    Workstation reception(connection);
    Workstation room(connection);
    std::vector<double> times;
    std::vector<double> holds;
    for (int i = 0; i < 21; ++i) {
        const int before = room.exams.recordCount();
        fillExamination(reception.exams, i);
        reception.exams.post();
        // The notification is sent at the commit, before post() returns.
        const Held one = untilShown([&] { return room.exams.recordCount() > before; });
        times.push_back(one.ms);
        holds.push_back(one.heldMs);
    }
    *refresh = {median(times), median(holds)};

    velorin::db::PgConnection other;
    other.open(connection);
    times.clear();
    holds.clear();
    for (int i = 0; i < 5; ++i) {
        bool reloaded = false;
        const QMetaObject::Connection seen =
            QObject::connect(&room.exams, &Table::recordsChanged, [&] { reloaded = true; });
        other.exec(QStringLiteral("NOTIFY \"YAPGEREK\""));
        const Held one = untilShown([&] { return reloaded; });
        QObject::disconnect(seen);
        times.push_back(one.ms);
        holds.push_back(one.heldMs);
    }
    *reload = {median(times), median(holds)};
}

// Saves as the page saves: examinations of the current patient, the detail of the patients;
// the median milliseconds of a save.
double medianPost(const QString& connection)
{
    std::vector<double> posts;
    Workstation workstation(connection);
    Table& exams = workstation.exams;
    for (int i = 0; i < 100; ++i) {
        fillExamination(exams, i);
        QElapsedTimer clock;
        clock.start();
        exams.post();
        posts.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(posts);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--writer") {
        QCoreApplication application(argc, argv);
        return writer(QString::fromLocal8Bit(argv[2]), std::stoi(argv[3]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velorin::widgets::TApplication application(argc, argv);
    velorin::bench::reportErrorsOnStderr(application);
    PgServer server;
    PgServer::Options options;
    options.fsync = true;
    if (!server.start(options) || !server.createDatabase(QStringLiteral("clinic"))) {
        std::fprintf(stderr, "bench_server: %s\n", qPrintable(server.error()));
        return 1;
    }
    const QString connection = server.connectionString(QStringLiteral("clinic"));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("dorhasta"));
    makeClinic(folder);
    velorin::tools::TableCopier::copyFilesToServer({QDir(folder).filePath(QStringLiteral("HASTA.DB")),
                                                    QDir(folder).filePath(QStringLiteral("YAPGEREK.DB"))},
                                                   connection);

    const QString ini = dir.filePath(QStringLiteral("aliases.ini"));
    velorin::bench::useAliases(ini, QStringLiteral("dorhasta"), QStringLiteral("path=") + folder);
    const double sqlite = pageOpen();
    velorin::bench::useAliases(ini, QStringLiteral("dorhasta"), QStringLiteral("server=") + connection);
    const double onServer = pageOpen();

    const double post = medianPost(connection);
    Held refresh{};
    Held reload{};
    refreshFigures(connection, &refresh, &reload);
    const double sqlitePost = medianPost(folder);

    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--writer"), connection, QString::number(kWrites)});
    }
    for (auto& process : writers) {
        while (!process->canReadLine())
            process->waitForReadyRead(60000);
        process->readLine();
    }
    QElapsedTimer clock;
    clock.start();
    for (auto& process : writers)
        process->write("go\n");
    for (auto& process : writers)
        process->waitForFinished(300000);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    std::printf("server_page_open_ms=%.1f\n", onServer);
    std::printf("sqlite_page_open_ms=%.1f\n", sqlite);
    std::printf("sqlite_post_ms=%.2f\n", sqlitePost);
    std::printf("server_post_ms=%.2f\n", post);
    std::printf("server_page_open_ratio=%.2f\n", onServer / sqlite);
    std::printf("server_refresh_ms=%.1f\n", refresh.ms);
    std::printf("server_refresh_held_ms=%.1f\n", refresh.heldMs);
    std::printf("server_reload_ms=%.1f\n", reload.ms);
    std::printf("server_reload_held_ms=%.1f\n", reload.heldMs);
    std::printf("server_inserts_per_s=%.0f\n", kWriters * kWrites / seconds);
    return 0;
}
