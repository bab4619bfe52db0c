// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "AppIdentity.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace velorin::app {

QString AppIdentity::desktopFileName()
{
    return QStringLiteral(VELORIN_APP_ID);
}

QIcon AppIdentity::icon()
{
    // Drawn here rather than left to Qt's SVG icon plug-in, which a machine may lack.
    QSvgRenderer renderer(QStringLiteral(":/app/velorin.svg"));
    QIcon result;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

void AppIdentity::apply(QGuiApplication& application)
{
    application.setDesktopFileName(desktopFileName());
    application.setWindowIcon(icon());
}

} // namespace velorin::app
