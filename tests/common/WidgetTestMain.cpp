// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorLog.h"
#include "TestMain.h"
#include "widgets/core/TApplication.h"

#include <QTest>
#include <cstdio>

namespace velorin::testing {

int runWidgetTests(int argc, char** argv, TestFactory makeTest)
{
    // Called before anything else, so that an exception escaping a test function is named before
    // Qt Test ends the program.
    reportUncaughtExceptions();
    widgets::TApplication app(argc, argv);
    auto log = std::make_shared<ErrorLog>();
    app.setService<ErrorLog>(log);
    // The handler holds its own shared pointer to the log, so the log lives as long as the
    // handler.
    app.setErrorHandler([log](const QString& message) { log->report(message); });
    int result = 0;
    {
        // The test object dies inside this block, so messages from its destructor reach the log
        // before strayMessages is read.
        const std::unique_ptr<QObject> test = makeTest();
        result = QTest::qExec(test.get(), argc, argv);
    }
    // Messages from outside the test functions (construction, destruction, deferred deletes).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString& message : log->strayMessages())
        std::fprintf(stderr, "Unexpected error message outside a test function: %s\n", qPrintable(message));
    // Failed tests decide the result; with none, any stray message turns a passing run into 1.
    return result ? result : int(!log->strayMessages().isEmpty());
}

} // namespace velorin::testing
