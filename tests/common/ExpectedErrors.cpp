// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ExpectedErrors.h"

#include "ErrorLog.h"
#include "widgets/core/TApplication.h"

#include <QTest>

namespace velorin::testing {

// Looks up the shared ErrorLog service and becomes its capture, remembering the previous one; with
// no log it fails the running test instead.
ExpectedErrors::ExpectedErrors() : m_log(widgets::TApplication::serviceOr<ErrorLog>(nullptr))
{
    if (m_log)
        m_previous = m_log->setCapture(this);
    else
        QTest::qFail("ExpectedErrors needs the shared test main (VELORIN_TEST_MAIN)", __FILE__, __LINE__);
}

// Restores the previous capture first, then fails only if messages remain untaken and the test has
// not already failed, so one fault is not reported twice.
ExpectedErrors::~ExpectedErrors()
{
    if (m_log)
        m_log->setCapture(m_previous);
    if (!m_messages.isEmpty() && QTest::currentTestFunction() && !QTest::currentTestFailed()) {
        const QByteArray text =
            "Error messages nobody took: " + m_messages.join(QStringLiteral(" | ")).toUtf8();
        QTest::qFail(text.constData(), __FILE__, __LINE__);
    }
}

// Swapping with an empty list hands the messages over and leaves none pending in one step.
QStringList ExpectedErrors::take()
{
    QStringList taken;
    taken.swap(m_messages);
    return taken;
}

} // namespace velorin::testing
