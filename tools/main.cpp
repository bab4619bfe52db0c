// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "VelorinDbTool.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    // QCoreApplication::arguments() needs this application object to exist first.
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    velorin::tools::VelorinDbTool tool(out, err);
    // mid(1) drops the program name; run()'s return value becomes the exit code.
    return tool.run(QCoreApplication::arguments().mid(1));
}
