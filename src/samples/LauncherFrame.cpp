// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "LauncherFrame.h"

namespace velorin::samples {

TFmeLauncher::TFmeLauncher(QWidget* parent)
    : THeaderFrame(QStringLiteral("FmeLauncher"), QStringLiteral("Veri Dışarı"), QSize(806, 602), parent)
{
}

} // namespace velorin::samples
