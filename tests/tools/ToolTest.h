// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "VelorinDbTool.h"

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

    QString m_out;
    QString m_err;
};

} // namespace velorin::tests
