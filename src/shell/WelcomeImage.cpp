// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "WelcomeImage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace velorin::shell {

// Renders the SVG once, at its default size, into m_picture; pictureSize() reports that size, and
// each paint only scales the pixmap.
WelcomeImage::WelcomeImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setAccessibleName(tr("Portrait"));
    QSvgRenderer renderer(QStringLiteral(":/shell/welcome.svg"));
    m_picture = QPixmap(renderer.defaultSize());
    // A new QPixmap's pixels are undefined, so areas the SVG leaves undrawn would otherwise show
    // garbage.
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    renderer.render(&painter);
}

void WelcomeImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace velorin::shell
