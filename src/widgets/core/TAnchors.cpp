// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "TAnchors.h"

#include <QEvent>

namespace velorin::widgets {

// The returned object has the child as its parent and is deleted with it.
TAnchors* TAnchors::anchorAll(QWidget* child)
{
    return new TAnchors(child); // owned by the child
}

// Distances are measured once, here: a child at x 10, 100 wide, in a 400-wide parent has right()
// 109, so its right distance is 400 - 109 - 1 = 290.
TAnchors::TAnchors(QWidget* child) : QObject(child), m_child(child)
{
    QWidget* parent = child->parentWidget();
    Q_ASSERT(parent);
    const QRect g = child->geometry();
    m_distances =
        QMargins(g.left(), g.top(), parent->width() - g.right() - 1, parent->height() - g.bottom() - 1);
    parent->installEventFilter(this);
}

bool TAnchors::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes of a parent the child no longer has are ignored; returning false lets the parent
    // handle the resize itself.
    if (event->type() == QEvent::Resize && m_child && watched == m_child->parentWidget())
        apply();
    return false;
}

void TAnchors::apply()
{
    const QWidget* parent = m_child->parentWidget();
    const int w = parent->width() - m_distances.left() - m_distances.right();
    const int h = parent->height() - m_distances.top() - m_distances.bottom();
    // Width and height stop at zero when the parent is smaller than the kept distances.
    m_child->setGeometry(m_distances.left(), m_distances.top(), qMax(0, w), qMax(0, h));
}

} // namespace velorin::widgets
