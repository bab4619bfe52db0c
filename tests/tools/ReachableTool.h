// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// velorin-db copied into a temporary folder that every user may enter. A test that runs the
// tool as user nobody needs it: the build tree may lie in a folder only its owner may enter
// (a clone in /root), where nobody could not start the built program. path() is empty when the
// copy could not be made. Include it where VELORIN_DB names the built tool.
class ReachableTool
{
public:
    ReachableTool()
    {
        const QString tool = m_dir.filePath(QStringLiteral("velorin-db"));
        const auto reachable = QFile::ReadOther | QFile::ExeOther;
        if (m_dir.isValid() &&
            QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | reachable) &&
            QFile::copy(QStringLiteral(VELORIN_DB), tool) &&
            QFile::setPermissions(tool, QFile::permissions(tool) | reachable))
            m_path = tool;
    }

    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
