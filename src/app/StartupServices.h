// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#pragma once

#include <QString>

namespace velorin::app {

class RuntimeFolder;

// The platform services start-up uses; tests replace them to watch the second-instance path.
class StartupServices
{
public:
    virtual ~StartupServices() = default;
    // An information message box with one OK button and no owner; blocks until closed.
    virtual void showMessage(const QString& text, const QString& caption);
    // Sends the named message with its two parameters to the running instance, whose socket
    // must be one of this user's own.
    virtual void broadcast(const QString& message, int wParam, int lParam);
    // Called once the first instance's main window exists, right before the event loop.
    virtual void started() {}
    // A problem that does not stop the start, shown through the application's error handler.
    virtual void reportError(const QString& message);
    // A broadcast of a later start reached this instance. Nothing reacts to it.
    virtual void broadcastReceived(const QString& message, int wParam, int lParam);

    // Where running instances listen for broadcasts.
    static QString broadcastAddress(const RuntimeFolder& folder);
};

} // namespace velorin::app
