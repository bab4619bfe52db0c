// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>

namespace velorin::app {

// Where the single-instance marker and the broadcast socket live: $XDG_RUNTIME_DIR when it
// names a folder, else the folder velorin-<uid> in the temporary folder ($TMPDIR, else /tmp).
// Anyone may take that name first, so, as tmux and ssh-agent do, it is made with mode 0700
// and used only while it is a real folder (no link) of the user's own that nobody else may
// enter.
class RuntimeFolder
{
public:
    static RuntimeFolder locate();

    bool usable() const { return m_error.isEmpty(); }
    const QString& path() const { return m_path; }
    // Empty when usable; otherwise why the folder cannot be trusted.
    const QString& error() const { return m_error; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
    QString m_error;
};

} // namespace velorin::app
