// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"

#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace velorin::testing {

// Installs a terminate handler, so an exception escaping a test is printed to stderr with its
// what() text before the process aborts; a terminate with no current exception just aborts.
void reportUncaughtExceptions()
{
    std::set_terminate([] {
        if (const std::exception_ptr error = std::current_exception()) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Uncaught exception: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "Uncaught exception of a type that is not std::exception\n");
            }
        }
        std::abort();
    });
}

// The handler goes in first; the application is created before the test object, and the test,
// declared later, is destroyed before it at return.
int runCoreTests(int argc, char** argv, TestFactory makeTest)
{
    reportUncaughtExceptions();
    QCoreApplication app(argc, argv);
    const std::unique_ptr<QObject> test = makeTest();
    return QTest::qExec(test.get(), argc, argv);
}

} // namespace velorin::testing
