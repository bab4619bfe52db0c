// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "VelorinDbTool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace velorin::tests {

// Base of the tool's tests: runs velorin-db in this process and keeps what it printed.
class ToolTest : public QObject
{
protected:
    int run(const QStringList& arguments)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        return tools::VelorinDbTool(out, err).run(arguments);
    }

    // Each entry of a folder with what it holds: a link's target, a file's size and digest.
    static QStringList snapshot(const QString& folder)
    {
        QStringList entries;
        const QDir dir(folder);
        for (const QFileInfo& info : dir.entryInfoList(
                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            QString entry = info.fileName();
            if (info.isSymLink()) {
                entry += QStringLiteral(" -> ") + info.symLinkTarget();
            } else if (info.isFile()) {
                QFile file(info.filePath());
                if (file.open(QIODevice::ReadOnly))
                    entry +=
                        QStringLiteral(" %1 bytes %2")
                            .arg(info.size())
                            .arg(QString::fromLatin1(
                                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()));
            }
            entries << entry;
        }
        return entries;
    }

    QString m_out;
    QString m_err;
};

} // namespace velorin::tests
