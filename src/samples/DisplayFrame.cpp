// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "DisplayFrame.h"

#include "widgets/core/TFont.h"

#include <QVBoxLayout>

namespace velorin::samples {

// The header and RzPanel1 sit in a column with no margins or spacing. The panel's stretch of 1
// gives it all the height the header leaves.
TFmeDisplay::TFmeDisplay(QWidget* parent)
    : widgets::TFrame(parent), RzPanel1(new QFrame(this)),
      pnlHeader(new widgets::THeaderPanel(QStringLiteral("Display"), this))
{
    setObjectName(QStringLiteral("FmeDisplay"));
    setFont(widgets::designFont(QStringLiteral("Verdana"), 11));
    setDesignSize(488, 572);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    // With no frame the client panel draws no border.
    RzPanel1->setFrameStyle(QFrame::NoFrame);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pnlHeader);
    column->addWidget(RzPanel1, 1);
}

} // namespace velorin::samples
