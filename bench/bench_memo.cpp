// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// The translation memo of the Spanish lookup page, in the real window, with translations of
// one long line (as a dictionary imported from HTML without line breaks has them) and of many
// short lines: the milliseconds from a click on the headword's grid row to the memo painted
// with the start of its translation (memo_*_ms), and for the largest, until the whole
// translation is in the memo while the event loop runs (memo_10mb_whole_ms); and from the click
// on the page's toolbar button to the memo painted, when the page opens on a headword whose
// translation is one line of 10 MB (memo_open_10mb_ms). Prints one
// name=value line per figure. An optional argument caps the sizes measured, in KB (a slow memo
// takes minutes on the largest).
#include "BenchSetup.h"
#include "DictdImporter.h"
#include "MainWindowBench.h"
#include "dictionary/CustomFramingFrame.h"
#include "shell/MainForm.h"
#include "widgets/core/TApplication.h"
#include "widgets/data/TDBGrid.h"
#include "widgets/data/TDBMemo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <cstdio>
#include <vector>

namespace {

struct Size
{
    const char* name;
    int kilobytes;
    bool lines; // short lines rather than one line
};

const Size sizes[] = {{"memo_100kb_ms", 100, false},
                      {"memo_300kb_ms", 300, false},
                      {"memo_1mb_ms", 1024, false},
                      {"memo_10mb_ms", 10240, false},
                      {"memo_10mb_lines_ms", 10240, true}};

// Words of ordinary length separated by blanks, `kilobytes` long; with `lines`, a line break
// after about every 70 characters.
QString translation(int kilobytes, bool lines)
{
    static const char* words[] = {"house", "of",   "the", "dwelling", "a",    "building",  "for",  "people",
                                  "to",    "live", "in",  "shelter",  "home", "residence", "abode"};
    QRandomGenerator random(20261213);
    QString text;
    text.reserve(kilobytes * 1024 + 16);
    int line = 0;
    while (text.size() < kilobytes * 1024) {
        const QString word = QLatin1String(words[random.bounded(int(std::size(words)))]);
        text += word;
        line += int(word.size()) + 1;
        if (lines && line > 70) {
            text += QLatin1Char('\n');
            line = 0;
        } else {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velorin::widgets::TApplication application(argc, argv);
    velorin::bench::reportErrorsOnStderr(application);
    const int capKb = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1 << 30;

    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("espanol"));
    // Headwords in order: "a" short, then one per size.
    std::vector<velorin::tools::DictdImporter::Entry> entries{
        {QStringLiteral("a"), QStringLiteral("to, at")}};
    for (const Size& size : sizes)
        entries.push_back({QLatin1String(size.name), translation(size.kilobytes, size.lines)});
    std::sort(entries.begin(), entries.end(),
              [](const auto& x, const auto& y) { return x.headword < y.headword; });
    velorin::tools::DictdImporter::write(entries, dir.filePath(QStringLiteral("espanol/esptoeng.db")),
                                         QStringLiteral("Esp"), QStringLiteral("Eng"));
    if (!velorin::bench::useAliases(dir.filePath(QStringLiteral("aliases.ini")), QStringLiteral("espanol"),
                                    QStringLiteral("path=") + dir.filePath(QStringLiteral("espanol"))))
        return 1;
    velorin::bench::MainWindowBench main(dir.path());
    if (!main.shown())
        return 1;
    velorin::shell::TfrmMain& window = *main.window;
    QElapsedTimer opening;
    opening.start();
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("RzBitBtn1")), Qt::LeftButton);
    auto* page = qobject_cast<velorin::dictionary::TFmeCustomFraming*>(
        window.page(velorin::shell::TfrmMain::tabCustomFraming));
    if (!page)
        return 1;
    velorin::widgets::TDBGrid* grid = page->DBGrid1;
    velorin::widgets::TDBMemo* memo = page->DBMemo3;
    QCoreApplication::processEvents();
    memo->repaint();
    if (!memo->toPlainText().startsWith(entries.front().translation.left(200)))
        return 1;
    std::printf("memo_open_10mb_ms=%.1f\n", double(opening.nsecsElapsed()) / 1e6);

    for (const Size& size : sizes) {
        if (size.kilobytes > capKb)
            continue;
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->index(r, 0).data().toString() == QLatin1String(size.name))
                row = r;
        }
        // From the short entry, so that each measurement starts from a small memo.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QCoreApplication::processEvents();
        grid->scrollTo(grid->model()->index(row, 0));
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QString start;
        for (const auto& entry : entries) {
            if (entry.headword == QLatin1String(size.name))
                start = entry.translation.left(200);
        }
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        memo->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!memo->toPlainText().startsWith(start)) {
            std::fprintf(stderr, "%s: the memo does not show the translation\n", size.name);
            return 1;
        }
        std::printf("%s=%.1f\n", size.name, ms);
        while (memo->isTakingIn())
            QCoreApplication::processEvents();
        const double whole = double(clock.nsecsElapsed()) / 1e6;
        if (memo->toPlainText().size() < size.kilobytes * 1024) {
            std::fprintf(stderr, "%s: the memo does not take in the whole translation\n", size.name);
            return 1;
        }
        if (size.kilobytes == 10240 && !size.lines)
            std::printf("memo_10mb_whole_ms=%.1f\n", whole);
        std::fflush(stdout);
    }
    return 0;
}
