// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Velorin developers

#include "Startup.h"

#include "AppIdentity.h"
#include "BroadcastListener.h"
#include "InstanceMarker.h"
#include "Pages.h"
#include "RuntimeFolder.h"
#include "StartupServices.h"
#include "shell/MainForm.h"
#include "widgets/core/TApplication.h"

namespace velorin::app {

bool Startup::isTraySwitch(const QStringList& arguments)
{
    // Only the first argument is checked, and case is ignored: "/TRAY" matches, while an empty
    // list yields false.
    const QString first = arguments.isEmpty() ? QString() : arguments.first();
    return first.toLower() == QLatin1String("/tray");
}

int Startup::run(int argc, char** argv, StartupServices& services)
{
    const RuntimeFolder folder = RuntimeFolder::locate();
    // The marker lives until run returns, after exec, so the lock is held for the program's whole
    // run.
    const InstanceMarker marker(folder, QStringLiteral("Kavrolin"));
    if (marker.alreadyExists()) {
        // A message box needs an application object even on this path; it is a plain one,
        // and no window of the program is made.
        QApplication box(argc, argv);
        // On a later start, the user is shown a message and a broadcast is sent, and the process
        // exits with 0 without making a main window.
        services.showMessage(QStringLiteral("Yazılım şu anda aktif ve çalışıyor"),
                             QStringLiteral("Morvantek"));
        services.broadcast(QStringLiteral("Morvantek Grup "), 0, 0);
        return 0;
    }

    widgets::TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Velorin Espanol English Dictionary"));
    AppIdentity::apply(application);
    // These problems are only reported and startup continues. The program then runs without the
    // single-instance check.
    if (!folder.usable())
        services.reportError(QStringLiteral("The check for a running copy of the program is off: the folder "
                                            "%1 cannot be used (%2)")
                                 .arg(folder.path(), folder.error()));
    else if (!marker.error().isEmpty())
        services.reportError(
            QStringLiteral("The check for a running copy of the program is off: the marker file "
                           "%1 cannot be opened (%2)")
                .arg(marker.path(), marker.error()));
    // Built even when the folder is unusable; its constructor then does nothing and leaves error()
    // empty.
    BroadcastListener listener(folder);
    if (!listener.error().isEmpty())
        services.reportError(
            QStringLiteral("Later starts of the program cannot reach this one: %1").arg(listener.error()));
    // The lambda holds services by reference, so services must outlive the event loop below.
    QObject::connect(&listener, &BroadcastListener::received, &application,
                     [&services](const QString& message, int wParam, int lParam) {
                         services.broadcastReceived(message, wParam, lParam);
                     });
    shell::PageRegistry pages;
    registerPages(pages);
    shell::TfrmMain frmMain(pages);
    const QStringList arguments = application.arguments().mid(1);
    if (!isTraySwitch(arguments))
        frmMain.show();
    // started() is called once the main form is made and, unless /tray was given, shown, and
    // before the event loop starts.
    services.started();
    // exec's result is not used: run returns 0 either way.
    application.exec();
    return 0;
}

} // namespace velorin::app
