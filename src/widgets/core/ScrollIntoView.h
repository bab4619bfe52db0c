// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

class QWidget;

namespace velorin::widgets {

// Scrolls every scroll area the control lies in so that the whole control shows, with
// `margin` pixels around it where there is room (as much of it as fits otherwise).
// QScrollArea::ensureWidgetVisible shows only an edit box's text cursor.
void scrollIntoView(QWidget* control, int margin);

} // namespace velorin::widgets
