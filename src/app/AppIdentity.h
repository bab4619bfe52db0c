// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QIcon>
#include <QString>

class QGuiApplication;

namespace velorin::app {

// What ties the program's windows to its desktop entry: the application id (the entry's
// file name without ".desktop") and the icon, which every window takes from the application.
class AppIdentity
{
public:
    static QString desktopFileName();
    // Our icon drawn at the sizes task bars and window titles ask for.
    static QIcon icon();
    static void apply(QGuiApplication& application);
};

} // namespace velorin::app
