// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SlicedLoop.h"

#include "runtime/Exception.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace velorin::db {

SlicedLoop::SlicedLoop(std::size_t count, std::size_t slice, std::function<void(std::size_t)> body,
                       std::function<void()> done, std::function<void(const QString&)> failed)
    : m_count(count), m_slice(std::max<std::size_t>(slice, 1)), m_body(std::move(body)),
      m_done(std::move(done)), m_failed(std::move(failed))
{
}

bool SlicedLoop::start()
{
    if (!runSlice()) {
        resumeLater();
        return false;
    }
    return true;
}

bool SlicedLoop::runSlice()
{
    QElapsedTimer clock;
    clock.start();
    const std::size_t end = std::min(m_count, m_next + m_slice);
    while (m_next < end) {
        m_body(m_next);
        ++m_next;
        // The clock is read now and then: reading it costs more than most items.
        if ((m_next & 255) == 0 && clock.elapsed() >= kSliceTime)
            break;
    }
    if (m_next < m_count)
        return false;
    // done() may destroy the loop, and with it the function that runs.
    const std::function<void()> done = m_done;
    done();
    return true;
}

void SlicedLoop::resume()
{
    // Called from the event loop: nothing may be thrown past this point.
    try {
        if (!runSlice())
            resumeLater();
    } catch (const Exception& e) {
        const std::function<void(const QString&)> failed = m_failed;
        failed(e.message());
    } catch (const std::exception& e) {
        const std::function<void(const QString&)> failed = m_failed;
        failed(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace velorin::db

namespace velorin::db {

void SlicedLoop::resumeLater()
{
    QTimer::singleShot(0, &m_anchor, [this] { resume(); });
}

} // namespace velorin::db
