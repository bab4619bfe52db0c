// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <QStringList>

namespace velorin::testing {

class ExpectedErrors;

// Receives every message the application's error handler is given while tests run. A message
// that no ExpectedErrors is waiting for fails the test function that is running; one that
// arrives outside any test function is kept and makes the program fail at its end.
class ErrorLog
{
public:
    void report(const QString& message);

    // The innermost capture receives the messages until it ends; returns the previous one.
    ExpectedErrors* setCapture(ExpectedErrors* capture);

    QStringList strayMessages() const { return m_stray; }

private:
    ExpectedErrors* m_capture = nullptr;
    QStringList m_stray;
};

} // namespace velorin::testing
