// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace velorin::db {

// One piece of work that would hold the user-interface thread too long (reading every record of
// a file), run on a thread of its own. When it is done, `done` runs on the thread of `context`,
// from its event loop, unless the job was stopped first. The work shares nothing with the
// user-interface thread but what it was given and the result it leaves for `done`.
//
// Stopping asks the work to end early (stopped(), and the interrupt it set, which may be called
// from any thread); the destructor stops the job and waits for its thread, so nothing runs
// after the job is gone.
class BackgroundJob
{
public:
    class Control
    {
    public:
        bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }
        // Called once from the stopping thread while the work runs, for work that waits in a
        // library call (sqlite3_interrupt). Cleared again by setInterrupt({}).
        void setInterrupt(std::function<void()> interrupt);

    private:
        friend class BackgroundJob;
        void stop();

        std::atomic<bool> m_stopped{false};
        std::mutex m_mutex;
        std::function<void()> m_interrupt;
    };

    enum class Priority
    {
        Normal,
        // Work nobody waits for (a check): it yields to everything else.
        Low
    };

    BackgroundJob(QObject* context, std::function<void(Control&)> work, std::function<void()> done,
                  Priority priority = Priority::Normal);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // No `done` after this; the thread ends as soon as the work notices.
    void stop();
    // Waits for the work and runs `done` now, unless it ran already or the job was stopped.
    void finishNow();

private:
    struct Shared
    {
        Control control;
        std::atomic<bool> delivered{false};
        std::function<void()> done;
    };
    static void deliver(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace velorin::db
