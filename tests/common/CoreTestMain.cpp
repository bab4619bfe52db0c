// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TestMain.h"

#include <QCoreApplication>
#include <QTest>

namespace velorin::testing {

int runCoreTests(int argc, char** argv, TestFactory makeTest)
{
    QCoreApplication app(argc, argv);
    const std::unique_ptr<QObject> test = makeTest();
    return QTest::qExec(test.get(), argc, argv);
}

} // namespace velorin::testing
