// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// Lookup speed: one search of the lookup page at 10k, 100k, 1M and 10M headwords in
// dictionary order as velorin-db writes them (and at 1M out of order, where the search scans),
// page creation at 1M and 10M and with 1M definitions of about 900 bytes, the first search after
// opening, resident memory, a search over 1M translations with the longest time it held the
// event loop, and the same prefix searches as SQLite queries on the same table file.
#include "EventLoopHold.h"
#include "ResidentMemory.h"
#include "TableWriter.h"
#include "db/Table.h"
#include "dictionary/CustomFramingFrame.h"
#include "widgets/core/TApplication.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TJvDBFindEdit.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

using velorin::dictionary::TFmeCustomFraming;
using velorin::tools::TableWriter;

namespace {

// Tables by name: headwords, whether in dictionary order, bytes of each definition (0: a
// short VARCHAR translation).
struct Shape
{
    const char* name;
    int records;
    bool sorted;
    int definitionBytes;
};
const Shape kShapes[] = {
    {"10k", 10000, true, 0},    {"100k", 100000, true, 0},          {"1M", 1000000, true, 0},
    {"10M", 10000000, true, 0}, {"1M-unsorted", 1000000, false, 0}, {"1M-900B", 1000000, true, 900}};
const char* const kSqliteCompared[] = {"10k", "100k", "1M"};
const char* const kCreated[] = {"1M", "10M", "1M-900B"};
const char* const kPrefixes[] = {"c", "cas", "zz9"}; // the last matches nothing

// Deterministic synthetic headwords: two to eleven letters, some of them accented.
class Words
{
public:
    QString next()
    {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdeilmnorstuñáéíóú");
        const int length = 2 + int(step() % 10);
        QString w;
        for (int i = 0; i < length; ++i)
            w += letters[int(step() % std::uint32_t(letters.size()))];
        return w;
    }

private:
    std::uint32_t step()
    {
        m_state = m_state * 1664525U + 1013904223U;
        return m_state >> 8;
    }
    std::uint32_t m_state = 12345;
};

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string m = error ? error : "";
        sqlite3_free(error);
        throw std::runtime_error(m);
    }
}

struct Dictionary
{
    Shape shape{};
    QString folder;
    QString file;
    QString ini;
    std::size_t textBytes = 0;
    std::unique_ptr<TFmeCustomFraming> page;
};

// As velorin-db writes dictionaries: in dictionary order (all but the unsorted shape, which
// comes in the order generated and unmarked), with an index on the headword.
void writeDictionary(Dictionary& d)
{
    QDir().mkpath(d.folder);
    Words words;
    TableWriter writer(d.file, d.shape.definitionBytes > 0
                                   ? QStringLiteral("Esp VARCHAR(40), Eng VARCHAR(2000)")
                                   : QStringLiteral("Esp VARCHAR(40), Eng VARCHAR(80)"));
    if (d.shape.sorted)
        writer.orderAsDictionary(QStringLiteral("Esp"));
    auto& insert = writer.insert(QStringLiteral("Esp,Eng"), 2);
    const QString filler = QStringLiteral("a definition as long as those of a large dictionary; ");
    for (int i = 0; i < d.shape.records; ++i) {
        const QString w = words.next();
        QString t = QStringLiteral("meaning of ") + w;
        while (t.size() < d.shape.definitionBytes)
            t += filler;
        if (d.shape.definitionBytes > 0)
            t.truncate(d.shape.definitionBytes);
        d.textBytes += std::size_t(w.size() + t.size()) * sizeof(char16_t);
        insert.bindText(1, w);
        insert.bindText(2, t);
        writer.insertRow();
    }
    writer.exec(QStringLiteral("CREATE INDEX headword ON esptoeng (Esp)"));
    writer.commit(TableWriter::Journal::Delete);
    QFile f(d.ini);
    f.open(QIODevice::WriteOnly);
    QTextStream(&f) << "[espanol]\npath=" << d.folder << "\n";
}

// Work over every record may end after the call that started it: its results show when the
// table is no longer busy.
void waitUntilDone(TFmeCustomFraming& page)
{
    while (page.Table2->busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs a search to its end and gives the longest time the event loop was held meanwhile (ms).
double searchHolding(TFmeCustomFraming& page)
{
    EventLoopHold hold;
    hold.start();
    page.yulFindEdit1->RunSearch();
    hold.mark();
    waitUntilDone(page);
    return hold.longestMs();
}

std::unique_ptr<TFmeCustomFraming> makePage(const Dictionary& d)
{
    qputenv("VELORIN_ALIASES", d.ini.toUtf8());
    auto page = std::make_unique<TFmeCustomFraming>();
    page->resize(524, 562);
    return page;
}

// Collects the median of every benchmark while printing as usual.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians; // ms
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velorin::widgets::TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    std::map<std::string, Dictionary> dictionaries;
    for (const Shape& shape : kShapes) {
        Dictionary& d = dictionaries[shape.name];
        d.shape = shape;
        d.folder = dir.filePath(QString::fromLatin1(shape.name));
        d.file = d.folder + QStringLiteral("/esptoeng.db");
        d.ini = dir.filePath(QStringLiteral("aliases-%1.ini").arg(QString::fromLatin1(shape.name)));
        writeDictionary(d);
    }

    // Resident memory of the whole process with the 10M page open after 20 searches, before
    // any other page exists.
    double rss10M = 0;
    {
        Dictionary& d = dictionaries["10M"];
        malloc_trim(0);
        d.page = makePage(d);
        d.page->show();
        d.page->FrameShow();
        for (const char* prefix : {"c", "ca", "cas", "casa", "z", "zz9", "a",   "ab", "ñ", "ñu",
                                   "é", "m",  "ma",  "mar",  "p", "pe",  "per", "b",  "x", "q"}) {
            d.page->yulFindEdit1->setText(QString::fromUtf8(prefix));
            d.page->yulFindEdit1->RunSearch();
            waitUntilDone(*d.page);
            d.page->DBGrid1->viewport()->repaint();
        }
        rss10M = double(velorin::bench::residentBytes()) / (1024.0 * 1024.0);
        d.page.reset();
    }

    // Resident memory of a page beyond the text its table holds, and per record all told.
    std::map<std::string, std::pair<double, double>> memory;
    for (const char* name : {"1M", "1M-900B"}) {
        Dictionary& d = dictionaries[name];
        malloc_trim(0);
        const std::size_t before = velorin::bench::residentBytes();
        d.page = makePage(d);
        d.page->show();
        // A dictionary page reads most of its records only when first searched: measure after that.
        d.page->FrameShow();
        d.page->yulFindEdit1->setText(QStringLiteral("c"));
        d.page->yulFindEdit1->RunSearch();
        waitUntilDone(*d.page);
        const std::size_t after = velorin::bench::residentBytes();
        const double grown = double(after) - double(before);
        memory[name] = {(grown - double(d.textBytes)) / d.shape.records, grown / d.shape.records};
        if (std::string(name) != "1M")
            d.page.reset();
    }

    for (const Shape& shape : kShapes) {
        Dictionary& d = dictionaries[shape.name];
        if (shape.definitionBytes > 0)
            continue;
        if (!d.page) {
            d.page = makePage(d);
            d.page->show();
        }
        d.page->FrameShow();
        for (const char* prefix : kPrefixes) {
            const std::string name = std::string("search/") + shape.name + "/" + prefix;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&d, prefix](benchmark::State& state) {
                                             TFmeCustomFraming& page = *d.page;
                                             page.yulFindEdit1->setText(QString::fromUtf8(prefix));
                                             for (auto _ : state) {
                                                 page.yulFindEdit1->RunSearch();
                                                 waitUntilDone(page);
                                                 benchmark::DoNotOptimize(page.DBGrid1->model()->rowCount());
                                             }
                                             state.counters["rows"] = page.Table2->recordCount();
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->MinTime(0.05);
        }
    }
    for (const char* created : kCreated) {
        Dictionary& d = dictionaries[created];
        benchmark::RegisterBenchmark((std::string("create/") + created).c_str(),
                                     [&d, &dictionaries](benchmark::State& state) {
                                         // Pages of other tables are let go: only one lives at a time.
                                         for (auto& entry : dictionaries)
                                             entry.second.page.reset();
                                         for (auto _ : state) {
                                             auto page = makePage(d);
                                             benchmark::DoNotOptimize(page->DBGrid1->model()->rowCount());
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Iterations(1);
        // The first search of a page just created, "c", until the grid has painted its rows.
        benchmark::RegisterBenchmark((std::string("first/") + created).c_str(),
                                     [&d, &dictionaries](benchmark::State& state) {
                                         for (auto& entry : dictionaries)
                                             entry.second.page.reset();
                                         for (auto _ : state) {
                                             auto page = makePage(d);
                                             page->show();
                                             page->FrameShow();
                                             QElapsedTimer clock;
                                             clock.start();
                                             page->yulFindEdit1->setText(QStringLiteral("c"));
                                             page->yulFindEdit1->RunSearch();
                                             waitUntilDone(*page);
                                             page->DBGrid1->viewport()->repaint();
                                             state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
                                         }
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Iterations(1);
    }

    // The same searches as SQLite queries reading every matching row, without an index
    // and then with one that LIKE can use.
    for (const bool indexed : {false, true}) {
        for (const char* shapeName : kSqliteCompared) {
            for (const char* prefix : kPrefixes) {
                const std::string name =
                    std::string(indexed ? "sqlite_index/" : "sqlite/") + shapeName + "/" + prefix;
                Dictionary& d = dictionaries[shapeName];
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [&d, prefix, indexed](benchmark::State& state) {
                        sqlite3* db = nullptr;
                        sqlite3_open(d.file.toUtf8().constData(), &db);
                        if (indexed)
                            exec(db,
                                 "CREATE INDEX IF NOT EXISTS esp_nocase ON esptoeng (Esp COLLATE NOCASE)");
                        sqlite3_stmt* st = nullptr;
                        sqlite3_prepare_v2(db, "SELECT Esp, Eng FROM esptoeng WHERE Esp LIKE ?1", -1, &st,
                                           nullptr);
                        const std::string pattern = std::string(prefix) + "%";
                        int rows = 0;
                        for (auto _ : state) {
                            sqlite3_reset(st);
                            sqlite3_bind_text(st, 1, pattern.c_str(), -1, SQLITE_STATIC);
                            rows = 0;
                            while (sqlite3_step(st) == SQLITE_ROW) {
                                benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
                                benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
                                ++rows;
                            }
                        }
                        state.counters["rows"] = rows;
                        sqlite3_finalize(st);
                        sqlite3_close(db);
                    })
                    ->Unit(benchmark::kMillisecond)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true)
                    ->MinTime(0.05);
            }
        }
    }

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The translation field through the field selector: a pass over every record of the file.
    std::vector<double> translationMs;
    std::vector<double> heldMs;
    {
        for (auto& entry : dictionaries)
            entry.second.page.reset();
        Dictionary& d = dictionaries["1M-900B"];
        d.page = makePage(d);
        d.page->show();
        d.page->FrameShow();
        d.page->yulFindEdit1->setText(QStringLiteral("meaning of c"));
        for (int run = 0; run < 3; ++run) {
            // Set each time: the focus entering the page while the search waits sets the preset again.
            d.page->yulFindEdit1->setDataField(QStringLiteral("Eng"));
            QElapsedTimer clock;
            clock.start();
            heldMs.push_back(searchHolding(*d.page));
            translationMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("translation search, 1M x 900 bytes: %d rows\n", d.page->Table2->recordCount());
        d.page.reset();
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };

    std::printf("\n%-12s %-7s %12s %12s %14s\n", "table", "prefix", "search ms", "sqlite ms",
                "sqlite+idx ms");
    std::map<std::string, double> worst;
    for (const Shape& shape : kShapes) {
        if (shape.definitionBytes > 0)
            continue;
        for (const char* prefix : kPrefixes) {
            const std::string key = std::string(shape.name) + "/" + prefix;
            const double ours = reporter.medians["search/" + key];
            std::printf("%-12s %-7s %12.3f %12.3f %14.3f\n", shape.name, prefix, ours,
                        reporter.medians["sqlite/" + key], reporter.medians["sqlite_index/" + key]);
            worst[shape.name] = std::max(worst[shape.name], ours);
        }
    }
    std::printf("\n%-44s %10s %10s\n", "figure", "measured", "target");
    std::printf("%-44s %10.3f %10s\n", "headword search at 1M, worst prefix (ms)", worst["1M"], "<= 1");
    std::printf("%-44s %10.3f %10.3f\n", "headword search at 10M, worst prefix (ms)", worst["10M"],
                worst["1M"] * 1.5);
    std::printf("%-44s %10.3f %10s\n", "search at 1M out of order, worst (ms)", worst["1M-unsorted"], "-");
    std::printf("%-44s %10.1f %10s\n", "page creation at 1M (ms)", reporter.medians["create/1M"], "<= 250");
    std::printf("%-44s %10.1f %10s\n", "first search after creation at 1M (ms)", reporter.medians["first/1M"],
                "-");
    std::printf("%-44s %10.1f %10s\n", "page creation at 10M (ms)", reporter.medians["create/10M"], "<= 30");
    std::printf("%-44s %10.1f %10s\n", "first search after creation at 10M (ms)",
                reporter.medians["first/10M"], "<= 10");
    std::printf("%-44s %10.1f %10s\n", "page creation, 1M x 900-byte definitions (ms)",
                reporter.medians["create/1M-900B"], "-");
    std::printf("%-44s %10.1f %10s\n", "resident bytes/record, 1M x 900 B, searched",
                memory["1M-900B"].second, "-");
    std::printf("%-44s %10.1f %10s\n", "resident bytes/record beyond text, 1M, searched", memory["1M"].first,
                "-");
    std::printf("%-44s %10.1f %10s\n", "resident MB, 10M open after 20 searches", rss10M, "<= 80");
    std::printf("%-44s %10.1f %10s\n", "translation search, 1M x 900 bytes (ms)", median(translationMs), "-");
    std::printf("%-44s %10.1f %10s\n", "longest event-loop hold during it (ms)", median(heldMs), "<= 50");
    std::printf("page_open_10M_ms=%.1f\n", reporter.medians["create/10M"]);
    std::printf("first_search_10M_ms=%.1f\n", reporter.medians["first/10M"]);
    std::printf("rss_10M_mb=%.1f\n", rss10M);
    std::printf("translation_search_1M_ms=%.1f\n", median(translationMs));
    std::printf("translation_held_max_ms=%.1f\n", median(heldMs));
    std::printf("search_10M_ms=%.3f\n", worst["10M"]);
    std::printf("search_1M_ms=%.3f\n", worst["1M"]);
    return 0;
}
