// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

// One run of the program's main window for the placement test: shows the window with the
// settings file given, waits until the window manager has framed it and it stays put, moves
// its frame to X, Y when they are given, prints where the frame lies ("frame=X,Y framed=1")
// and closes the window, which saves its placement.
// Arguments: SETTINGS-FILE [X Y]
#include "WindowManagerCheck.h"
#include "shell/MainForm.h"
#include "shell/PageRegistry.h"
#include "widgets/core/TApplication.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

// Runs the event loop until the condition holds, at most `ms` milliseconds.
bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Waits until the frame has kept its place for a while: the window manager may place it
// in steps.
QRect settledFrame(const QWidget& window)
{
    QRect last = window.frameGeometry();
    QElapsedTimer still;
    still.start();
    waitFor(
        [&] {
            if (window.frameGeometry() != last) {
                last = window.frameGeometry();
                still.restart();
            }
            return still.elapsed() > 300;
        },
        5000);
    return last;
}

} // namespace

int main(int argc, char** argv)
{
    velorin::widgets::TApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 && args.size() != 4) {
        std::fputs("usage: placement_probe SETTINGS-FILE [X Y]\n", stderr);
        return 2;
    }
    // The test starts openbox just before the first run; a window shown before openbox manages
    // the screen may stay unframed.
    if (!waitFor(windowManagerRuns, 30000)) {
        std::puts("frame=0,0 framed=0 (no window manager)");
        return 0;
    }
    velorin::shell::PageRegistry registry;
    velorin::shell::TfrmMain window(registry, args.at(1));
    window.show();
    // Framed: the window manager has put a frame around the client area.
    const bool framed =
        waitFor([&] { return window.frameGeometry().size() != window.geometry().size(); }, 30000);
    QRect frame = settledFrame(window);
    if (args.size() == 4) {
        const QPoint target(args.at(2).toInt(), args.at(3).toInt());
        window.move(target);
        waitFor([&] { return window.frameGeometry().topLeft() == target; }, 5000);
        frame = settledFrame(window);
    }
    std::printf("frame=%d,%d framed=%d\n", frame.x(), frame.y(), framed ? 1 : 0);
    std::fflush(stdout);
    window.close();
    return 0;
}
