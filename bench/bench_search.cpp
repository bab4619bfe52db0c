// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// Lookup speed: one search of the lookup page at 10k, 100k, 1M and 10M headwords in
// dictionary order (and at 1M out of order, where the search scans), page creation at 1M
// and 10M and with 1M definitions of about 900 bytes, resident memory per record, and the
// same prefix searches as SQLite queries on the same table file.
#include "ResidentMemory.h"
#include "db/Table.h"
#include "dictionary/CustomFramingFrame.h"
#include "runtime/AnsiUpperCase.h"
#include "widgets/core/TApplication.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TJvDBFindEdit.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <numeric>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

using velorin::dictionary::TFmeCustomFraming;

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

void writeDictionary(Dictionary& d)
{
    QDir().mkpath(d.folder);
    Words words;
    std::vector<QString> heads(std::size_t(d.shape.records));
    for (QString& w : heads)
        w = words.next();
    if (d.shape.sorted) {
        // Dictionary order: by the upper-cased headword, as the engine folds it.
        std::vector<QString> folded(heads.size());
        for (std::size_t i = 0; i < heads.size(); ++i)
            folded[i] = velorin::ansiUpperCase(heads[i]);
        std::vector<std::uint32_t> order(heads.size());
        std::iota(order.begin(), order.end(), 0U);
        std::stable_sort(order.begin(), order.end(),
                         [&folded](std::uint32_t a, std::uint32_t b) { return folded[a] < folded[b]; });
        std::vector<QString> sorted(heads.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            sorted[i] = std::move(heads[order[i]]);
        heads = std::move(sorted);
    }
    sqlite3* db = nullptr;
    sqlite3_open(d.file.toUtf8().constData(), &db);
    exec(db,
         d.shape.definitionBytes > 0
             ? "PRAGMA journal_mode=OFF; CREATE TABLE esptoeng (Esp VARCHAR(40), Eng VARCHAR(2000)); BEGIN"
             : "PRAGMA journal_mode=OFF; CREATE TABLE esptoeng (Esp VARCHAR(40), Eng VARCHAR(80)); BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO esptoeng VALUES (?, ?)", -1, &st, nullptr);
    const QString filler = QStringLiteral("a definition as long as those of a large dictionary; ");
    for (const QString& w : heads) {
        QString t = QStringLiteral("meaning of ") + w;
        while (t.size() < d.shape.definitionBytes)
            t += filler;
        if (d.shape.definitionBytes > 0)
            t.truncate(d.shape.definitionBytes);
        d.textBytes += std::size_t(w.size() + t.size()) * sizeof(char16_t);
        const QByteArray a = w.toUtf8();
        const QByteArray b = t.toUtf8();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    // As velorin-db writes dictionaries: with an index on the headword.
    exec(db, "COMMIT; CREATE INDEX headword ON esptoeng (Esp)");
    sqlite3_close(db);
    QFile f(d.ini);
    f.open(QIODevice::WriteOnly);
    QTextStream(&f) << "[espanol]\npath=" << d.folder << "\n";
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
                                                 benchmark::DoNotOptimize(page.DBGrid1->model()->rowCount());
                                             }
                                             state.counters["rows"] = page.DBGrid1->model()->rowCount();
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->MinTime(0.05);
        }
    }
    // The translation field through the field selector: a pass over the file.
    {
        Dictionary& d = dictionaries["1M-900B"];
        benchmark::RegisterBenchmark("translation/1M-900B/meaning of c",
                                     [&d](benchmark::State& state) {
                                         if (!d.page) {
                                             d.page = makePage(d);
                                             d.page->show();
                                         }
                                         TFmeCustomFraming& page = *d.page;
                                         page.yulFindEdit1->setDataField(QStringLiteral("Eng"));
                                         page.yulFindEdit1->setText(QStringLiteral("meaning of c"));
                                         for (auto _ : state) {
                                             page.yulFindEdit1->RunSearch();
                                             benchmark::DoNotOptimize(page.DBGrid1->model()->rowCount());
                                         }
                                         state.counters["rows"] = page.DBGrid1->model()->rowCount();
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Iterations(1);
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
        // The page and its first search, which reads the records the opening left in the file.
        benchmark::RegisterBenchmark((std::string("create+search/") + created).c_str(),
                                     [&d, &dictionaries](benchmark::State& state) {
                                         for (auto& entry : dictionaries)
                                             entry.second.page.reset();
                                         for (auto _ : state) {
                                             auto page = makePage(d);
                                             page->FrameShow();
                                             page->yulFindEdit1->setText(QStringLiteral("c"));
                                             page->yulFindEdit1->RunSearch();
                                             benchmark::DoNotOptimize(page->DBGrid1->model()->rowCount());
                                         }
                                     })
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
    std::printf("%-44s %10.1f %10s\n", "page creation and first search at 1M (ms)",
                reporter.medians["create+search/1M"], "-");
    std::printf("%-44s %10.1f %10s\n", "page creation at 10M (ms)", reporter.medians["create/10M"], "-");
    std::printf("%-44s %10.1f %10s\n", "page creation and first search at 10M (ms)",
                reporter.medians["create+search/10M"], "-");
    std::printf("%-44s %10.1f %10s\n", "page creation, 1M x 900-byte definitions (ms)",
                reporter.medians["create/1M-900B"], "-");
    std::printf("%-44s %10.1f %10s\n", "resident bytes/record, 1M x 900 B, searched",
                memory["1M-900B"].second, "-");
    std::printf("%-44s %10.1f %10s\n", "resident bytes/record beyond text, 1M, searched", memory["1M"].first,
                "-");
    std::printf("%-44s %10.1f %10s\n", "translation search, 1M x 900 bytes (ms)",
                reporter.medians["translation/1M-900B/meaning of c"], "-");
    std::printf("search_10M_ms=%.3f\n", worst["10M"]);
    std::printf("search_1M_ms=%.3f\n", worst["1M"]);
    return 0;
}
