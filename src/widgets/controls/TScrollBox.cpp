// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TScrollBox.h"

#include <QApplication>
#include <QScrollBar>

namespace velorin::widgets {
namespace {

// The new start of a view of `span` pixels at `start` so that [low, high) shows in it, moving
// as little as possible; a range longer than the view shows from its start.
int minimalScroll(int start, int span, int low, int high)
{
    if (low < start || high - low > span)
        return low;
    if (high > start + span)
        return high - span;
    return start;
}

} // namespace

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {}

bool TScrollBox::focusNextPrevChild(bool next)
{
    // QScrollArea would centre the new focus with generous margins, which scrolls the
    // content sideways even when the control was plainly in view.
    if (!QWidget::focusNextPrevChild(next))
        return false;
    if (QWidget* focused = QApplication::focusWidget())
        showFocusedChild(focused);
    return true;
}

void TScrollBox::showFocusedChild(QWidget* child)
{
    QWidget* content = widget();
    if (!content || !content->isAncestorOf(child))
        return;
    const QRect area(child->mapTo(content, QPoint(0, 0)), child->size());
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    const int viewWidth = viewport()->width();
    const int viewHeight = viewport()->height();

    const int left = across->value();
    const bool leftEdgeInView = area.left() >= left && area.left() < left + viewWidth;
    if (!leftEdgeInView)
        across->setValue(minimalScroll(left, viewWidth, area.left(), area.left() + area.width()));
    down->setValue(minimalScroll(down->value(), viewHeight, area.top(), area.top() + area.height()));
}

} // namespace velorin::widgets
