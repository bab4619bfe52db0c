// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "BackgroundJob.h"

#include <QMetaObject>
#include <sys/resource.h>
#include <unistd.h>

namespace velorin::db {

void BackgroundJob::Control::setInterrupt(std::function<void()> interrupt)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_interrupt = std::move(interrupt);
}

void BackgroundJob::Control::stop()
{
    m_stopped.store(true, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_interrupt)
        m_interrupt();
}

BackgroundJob::BackgroundJob(QObject* context, std::function<void(Control&)> work, std::function<void()> done,
                             Priority priority)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->done = std::move(done);
    // The context outlives the thread: its owner destroys the job, which waits for the thread.
    m_thread = std::thread([shared = m_shared, context, work = std::move(work), priority] {
        // The lowest share of the processors rather than none: the work still ends on a busy machine.
        if (priority == Priority::Low)
            setpriority(PRIO_PROCESS, pid_t(gettid()), 19);
        work(shared->control);
        if (shared->control.stopped())
            return;
        QMetaObject::invokeMethod(
            context, [shared] { deliver(shared); }, Qt::QueuedConnection);
    });
}

BackgroundJob::~BackgroundJob()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundJob::stop()
{
    m_shared->control.stop();
}

void BackgroundJob::finishNow()
{
    if (m_thread.joinable())
        m_thread.join();
    deliver(m_shared);
}

void BackgroundJob::deliver(const std::shared_ptr<Shared>& shared)
{
    // `done` may destroy the job: only the shared state, held here, is touched after it.
    const std::shared_ptr<Shared> keep = shared;
    if (!keep->control.stopped() && !keep->delivered.exchange(true))
        keep->done();
}

} // namespace velorin::db
