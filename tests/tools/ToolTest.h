// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "VelorinDbTool.h"
#include "db/Table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextStream>
#include <unistd.h>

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

    // Opens `table` on the file `name` in `folder`, in the order of the index `index` if one is
    // named.
    static void openTable(db::Table& table, const QString& folder, const QString& name,
                          const QString& index = {})
    {
        db::Aliases aliases;
        aliases.add(QStringLiteral("own"), folder);
        table.setAliases(aliases);
        table.setDatabaseName(QStringLiteral("own"));
        table.setTableName(name);
        table.setIndexName(index);
        table.open();
    }

    // Gives the file `target` a second name, `name` (a hard link).
    static bool hardLink(const QString& target, const QString& name)
    {
        return ::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
    }

    // The import of `arguments` would write its table over `source`, one of its own sources:
    // it is refused, saying so, and leaves `folder` as it was.
    void verifyOwnSourceRefused(const QStringList& arguments, const QString& folder, const QString& table,
                                const QString& source)
    {
        const QStringList before = snapshot(folder);
        QCOMPARE(run(arguments), 1);
        QVERIFY2(m_err.startsWith(QStringLiteral("velorin-db: %1: the table would replace its own source %2")
                                      .arg(table, source)),
                 qPrintable(m_err));
        QCOMPARE(snapshot(folder), before);
    }

    QString m_out;
    QString m_err;
};

} // namespace velorin::tests
