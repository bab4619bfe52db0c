// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>

namespace velorin::db {

// A loop over many items that must run on the user-interface thread (a filter hook reads the
// table's fields), run in slices between events: each slice takes at most `slice` items and
// about kSliceTime, and the loop goes on from the event loop, so that the window is never held
// long. body(i) runs for every i below `count` in order, then done().
//
// A throw from body ends the loop: out of start() during the first slice, else to failed()
// with its message. Destroying the loop stops it.
class SlicedLoop
{
public:
    static constexpr int kSliceTime = 20; // ms

    SlicedLoop(std::size_t count, std::size_t slice, std::function<void(std::size_t)> body,
               std::function<void()> done, std::function<void(const QString&)> failed);
    SlicedLoop(const SlicedLoop&) = delete;
    SlicedLoop& operator=(const SlicedLoop&) = delete;

    // Runs the first slice now; true when the loop ended in it (done() has run).
    bool start();

private:
    // One slice; true when the loop ended.
    bool runSlice();
    void resume();
    void resumeLater();

    std::size_t m_count;
    std::size_t m_slice;
    std::size_t m_next = 0;
    std::function<void(std::size_t)> m_body;
    std::function<void()> m_done;
    std::function<void(const QString&)> m_failed;
    // Holds the call of the next slice: one pending when the loop is destroyed goes with it.
    // The call's own timer is Qt's, so done() and failed() may destroy the loop.
    QObject m_anchor;
};

} // namespace velorin::db
