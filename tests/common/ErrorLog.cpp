// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ErrorLog.h"

#include "ExpectedErrors.h"

#include <QTest>

namespace velorin::testing {

// An ExpectedErrors capture takes every message first; otherwise a message during a test function
// fails that function, and one outside any test is kept in m_stray.
void ErrorLog::report(const QString& message)
{
    if (m_capture) {
        m_capture->receive(message);
        return;
    }
    if (QTest::currentTestFunction()) {
        const QByteArray text = "Unexpected error message: " + message.toUtf8();
        QTest::qFail(text.constData(), __FILE__, __LINE__);
        return;
    }
    m_stray << message;
}

// Swaps in the new capture and returns the old one, so nested ExpectedErrors each restore their
// predecessor when they end.
ExpectedErrors* ErrorLog::setCapture(ExpectedErrors* capture)
{
    ExpectedErrors* previous = m_capture;
    m_capture = capture;
    return previous;
}

} // namespace velorin::testing
