// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "SvgPixmap.h"

#include <QPainter>
#include <QSvgRenderer>

namespace velorin::samples {

// The pixmap is filled transparent first, so areas the picture leaves undrawn stay clear. The
// picture is rendered into the full rectangle, so it fills the size without keeping its
// proportions.
QPixmap svgPixmap(const QString& resource, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

} // namespace velorin::samples
