// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ListBoxesFrame.h"

namespace velorin::samples {

TFmeListBoxes::TFmeListBoxes(QWidget* parent)
    : THeaderFrame(QStringLiteral("FmeListBoxes"), QStringLiteral("List Box Controls"), QSize(612, 458),
                   parent)
{
}

} // namespace velorin::samples
