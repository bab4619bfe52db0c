// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "HeaderFrame.h"

#include "widgets/core/TFont.h"

#include <QVBoxLayout>

namespace velorin::samples {

// Names the page, sets its font and design size, then stacks the header above a stretch. The
// stretch takes the spare height, so the header keeps its own height at the top.
THeaderFrame::THeaderFrame(const QString& name, const QString& caption, QSize designSize, QWidget* parent)
    : widgets::TFrame(parent), pnlHeader(new widgets::THeaderPanel(caption, this))
{
    setObjectName(name);
    setFont(widgets::designFont(QStringLiteral("Verdana"), 11));
    setDesignSize(designSize.width(), designSize.height());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pnlHeader);
    column->addStretch();
}

} // namespace velorin::samples
