// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace velorin::testing {

class ErrorLog;

// Declared in a test function before the step that is meant to report an error: collects the
// messages given to the error handler while it lives. The test reads them with take(); a
// message still untaken when it goes out of scope fails the test function.
class ExpectedErrors
{
public:
    ExpectedErrors();
    ~ExpectedErrors();
    ExpectedErrors(const ExpectedErrors&) = delete;
    ExpectedErrors& operator=(const ExpectedErrors&) = delete;

    // The messages received since the last take, in order; afterwards none is pending.
    QStringList take();
    // The pending messages, left pending: for waiting until one has arrived.
    const QStringList& pending() const { return m_messages; }

    void receive(const QString& message) { m_messages << message; }

private:
    std::shared_ptr<ErrorLog> m_log;
    ExpectedErrors* m_previous = nullptr;
    QStringList m_messages;
};

} // namespace velorin::testing
