// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// Real dictionaries through the real window: the time from a click on each lookup page's
// toolbar button to its grid showing rows, and resident memory with both lookup pages open.
// The alias folder (esptoeng.db and engtoesp.db) is the first argument; scripts/bench runs
// this once for the FreeDict sample and once for GCIDE and WordNet, each in its own process.
#include "BenchSetup.h"
#include "MainWindowBench.h"
#include "ResidentMemory.h"
#include "db/Table.h"
#include "dictionary/LookupFrame.h"
#include "shell/MainForm.h"
#include "widgets/core/TApplication.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TJvDBFindEdit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <cstdio>
#include <unistd.h>

namespace {

double megabytes(std::size_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Clicks the button and returns the milliseconds until the page's grid has painted its rows.
double openPage(velorin::shell::TfrmMain& window, const char* button, int sheet, int* rows)
{
    auto* control = window.findChild<QToolButton*>(QLatin1String(button));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(control, Qt::LeftButton);
    auto* page = qobject_cast<velorin::dictionary::TLookupFrame*>(window.page(sheet));
    if (!page) {
        std::fprintf(stderr, "%s: no page\n", button);
        return -1;
    }
    velorin::widgets::TDBGrid* grid = page->DBGrid1;
    QElapsedTimer patience;
    patience.start();
    while (!grid->isVisible() && patience.elapsed() < 10000)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
    // The table's rows: the grid's model shows a window of them.
    *rows = page->Table2->recordCount();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs the page's first search, for "c", and returns its milliseconds: a dictionary page reads
// most of its records only then.
double firstSearch(velorin::shell::TfrmMain& window, int sheet)
{
    auto* page = qobject_cast<velorin::dictionary::TLookupFrame*>(window.page(sheet));
    if (!page)
        return -1;
    page->FrameShow();
    QElapsedTimer clock;
    clock.start();
    page->yulFindEdit1->setText(QStringLiteral("c"));
    page->yulFindEdit1->RunSearch();
    while (page->Table2->busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    page->DBGrid1->viewport()->repaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velorin::widgets::TApplication application(argc, argv);
    velorin::bench::reportErrorsOnStderr(application);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_dictionaries ALIAS_FOLDER [LABEL]\n");
        return 2;
    }
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString label = argc > 2 ? QString::fromLocal8Bit(argv[2]) : folder;
    QTemporaryDir dir;
    if (!velorin::bench::useAliases(dir.filePath(QStringLiteral("aliases.ini")), QStringLiteral("espanol"),
                                    QStringLiteral("path=") + folder))
        return 1;
    const double before = megabytes(velorin::bench::residentBytes());
    velorin::bench::MainWindowBench main(dir.path());
    if (!main.shown())
        return 1;
    velorin::shell::TfrmMain& window = *main.window;
    int spanishRows = 0;
    int englishRows = 0;
    const double spanish =
        openPage(window, "RzBitBtn1", velorin::shell::TfrmMain::tabCustomFraming, &spanishRows);
    const double english = openPage(window, "RzBitBtn2", velorin::shell::TfrmMain::tabEdits, &englishRows);
    const double after = megabytes(velorin::bench::residentBytes());
    std::printf("%-12s esptoeng: %8d rows %8.1f ms   engtoesp: %8d rows %8.1f ms   resident with both pages: "
                "%7.1f MB (before the window: %.1f MB)\n",
                qPrintable(label), spanishRows, spanish, englishRows, english, after, before);
    const double spanishSearch = firstSearch(window, velorin::shell::TfrmMain::tabCustomFraming);
    const double englishSearch = firstSearch(window, velorin::shell::TfrmMain::tabEdits);
    std::printf(
        "%-12s first search \"c\": esptoeng %8.1f ms   engtoesp %8.1f ms   resident after both: %7.1f MB\n",
        qPrintable(label), spanishSearch, englishSearch, megabytes(velorin::bench::residentBytes()));
    // For scripts/bench, which gives the median of its runs.
    std::printf("first_search_ms %s %.1f\n", qPrintable(label), spanishSearch);
    return 0;
}
