// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TFrame.h"

namespace velorin::widgets {

TFrame::TFrame(QWidget* parent) : QWidget(parent) {}

void TFrame::Init()
{
    setAutoFillBackground(true);
}

void TFrame::setDesignSize(int width, int height)
{
    m_designSize = QSize(width, height);
    resize(m_designSize);
}

} // namespace velorin::widgets
