// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "ScrollIntoView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace velorin::widgets {

void scrollIntoView(QWidget* control, int margin)
{
    // Walks up from the parent, so the innermost scroll area moves first and each outer one then
    // shows the result.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        // Skipped when the area's content widget does not hold the control.
        if (!area || !area->widget() || !area->widget()->isAncestorOf(control))
            continue;
        const QRect wanted = QRect(control->mapTo(area->widget(), QPoint(0, 0)), control->size())
                                 .adjusted(-margin, -margin, margin, margin);
        const QSize view = area->viewport()->size();
        // Example: value 0, view 100, wanted 150 to 180 gives a new value of 80, putting the end
        // at the view's far edge.
        const auto scroll = [](QScrollBar* bar, int start, int end, int length) {
            // The start wins where the whole does not fit.
            if (end - start > length || start < bar->value())
                bar->setValue(start);
            else if (end > bar->value() + length)
                bar->setValue(end - length);
        };
        // right() and bottom() are inclusive, so one is added: left 10, width 50 gives right 59
        // and end 60.
        scroll(area->horizontalScrollBar(), wanted.left(), wanted.right() + 1, view.width());
        scroll(area->verticalScrollBar(), wanted.top(), wanted.bottom() + 1, view.height());
    }
}

} // namespace velorin::widgets
