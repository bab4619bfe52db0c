// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>

namespace velorin::app {

class RuntimeFolder;

// The single-instance marker: an exclusive lock on a file named after the marker in the
// user's runtime folder. The kernel releases the lock when the process ends in any way,
// a crash or SIGKILL included, so a stale marker never blocks the next start.
class InstanceMarker
{
public:
    InstanceMarker(const RuntimeFolder& folder, const QString& name);
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker&) = delete;
    InstanceMarker& operator=(const InstanceMarker&) = delete;

    // True when another process holds the marker. A marker that cannot be made at all, or
    // whose folder cannot be trusted, counts as a first instance; error() then says why.
    bool alreadyExists() const { return m_alreadyExists; }
    // Empty when the marker is held; otherwise what kept it from being made or locked.
    const QString& error() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_alreadyExists = false;
    QString m_error;
};

} // namespace velorin::app
