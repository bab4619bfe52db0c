// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include "widgets/core/TFrame.h"
#include "widgets/core/THeaderPanel.h"

#include <QFrame>

namespace velorin::samples {

// The display page: the header "Display" above an empty client panel.
class TFmeDisplay : public widgets::TFrame
{
    Q_OBJECT
public:
    explicit TFmeDisplay(QWidget* parent = nullptr);

private:
    QFrame* RzPanel1;
    widgets::THeaderPanel* pnlHeader;
};

} // namespace velorin::samples
