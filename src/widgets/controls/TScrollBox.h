// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QScrollArea>

namespace velorin::widgets {

// A scroll area that moves as little as it can when Tab brings the focus to a control in
// it: a control whose left edge is already in view keeps the horizontal position, so the
// labels on the left stay readable; otherwise it scrolls just far enough to show the control.
class TScrollBox : public QScrollArea
{
    Q_OBJECT
public:
    explicit TScrollBox(QWidget* parent = nullptr);

    // Scrolls so that `child`, a widget inside the scrolled content, shows as described above.
    void showFocusedChild(QWidget* child);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace velorin::widgets
