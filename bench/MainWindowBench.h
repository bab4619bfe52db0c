// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "app/Pages.h"
#include "shell/MainForm.h"
#include "shell/PageRegistry.h"

#include <QDir>
#include <QTest>
#include <memory>

namespace velorin::bench {

// The program's main window with every page, as a user starts it, its settings kept in
// `folder`; shown() says whether it reached the screen.
struct MainWindowBench
{
    shell::PageRegistry registry;
    std::unique_ptr<shell::TfrmMain> window;

    explicit MainWindowBench(const QString& folder)
    {
        app::registerPages(registry);
        window =
            std::make_unique<shell::TfrmMain>(registry, QDir(folder).filePath(QStringLiteral("velorin.ini")));
        window->show();
    }

    bool shown() const { return QTest::qWaitForWindowExposed(window.get()); }
};

} // namespace velorin::bench
