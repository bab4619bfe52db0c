// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QObject>
#include <memory>

// The main of every test program. VELORIN_TEST_MAIN runs the test class under the
// application object with an error handler that fails the test function which left an
// unexpected message (tests that mean to cause one declare an ExpectedErrors and take it);
// VELORIN_TEST_MAIN_CORE is the same entry for the layers beneath the widgets, without a GUI.

namespace velorin::testing {

using TestFactory = std::unique_ptr<QObject> (*)();

template <class Test> std::unique_ptr<QObject> makeTest()
{
    return std::make_unique<Test>();
}

int runWidgetTests(int argc, char** argv, TestFactory makeTest);
int runCoreTests(int argc, char** argv, TestFactory makeTest);

// Qt Test ends the program on an exception a test function lets through (a fixture that could
// not be set up) and names neither the exception nor its message: this prints them first.
void reportUncaughtExceptions();

} // namespace velorin::testing

#define VELORIN_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        return velorin::testing::runWidgetTests(argc, argv, &velorin::testing::makeTest<TestClass>);         \
    }

#define VELORIN_TEST_MAIN_CORE(TestClass)                                                                    \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        return velorin::testing::runCoreTests(argc, argv, &velorin::testing::makeTest<TestClass>);           \
    }
