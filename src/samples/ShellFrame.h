// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "widgets/core/TFrame.h"
#include "widgets/core/THeaderPanel.h"

#include <QIcon>
#include <QList>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

namespace velorin::samples {

// A page with a header, three empty sheets and an empty status bar.
class TFmeShell : public widgets::TFrame
{
    Q_OBJECT
public:
    explicit TFmeShell(QWidget* parent = nullptr);

private:
    QStatusBar* RzStatusBar1;
    widgets::THeaderPanel* pnlHeader;
    QTabWidget* RzPageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QToolButton* btnTabMenu;
    QList<QIcon> ImageList1;
};

} // namespace velorin::samples
