// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "files/DataLocation.h"
#include "platform/Platform.h"
#include "ui/ApplicationInfo.h"
#include "ui/ApplicationStyle.h"
#include "ui/VaultrixWindow.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    Platform::useParentConsole();
    // Export and every other action that opens no window return here, before any QApplication is
    // made.
    const CommandLine commandLine(CommandLine::fromArgv(argc, argv));
    if (commandLine.action() == CommandLine::Action::Export)
        return commandLine.runExport(argc, argv);
    if (!commandLine.opensWindow())
        return commandLine.runWithoutWindow();

    QApplication app(argc, argv);
    ApplicationStyle::install();
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ApplicationInfo::DesktopId));
    // The lock and request files go in the runtime directory, not the data directory, and are
    // named after the data directory.
    SingleInstance instance(DataLocation::dataDirectory(), DataLocation::runtimeDirectory());
    if (!instance.claim()) {
        const bool raised = instance.raiseRunningCopy();
        const QString folder = QDir::toNativeSeparators(instance.dataDirectory());
        const QString message =
            raised ? QStringLiteral("vaultrix: Vaultrix is already running on %1: its window is "
                                    "brought to the front, and this copy ends.\n")
                         .arg(folder)
                   : QStringLiteral("vaultrix: Vaultrix is already running on %1, and this copy "
                                    "ends: two copies would save into the same meet file.\n")
                         .arg(folder);
        std::fputs(message.toLocal8Bit().constData(), stderr);
        // Exit status 0 when the running copy was asked to show its window, 1 when the request
        // could not be written.
        return raised ? 0 : 1;
    }
    VaultrixWindow window;
    // The lambda holds the window by reference, which is sound because the window lives until exec
    // returns. showNormal restores a minimised window before it is raised and activated.
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    // The command line is applied before the first show.
    commandLine.applyTo(window);
    window.show();
    return app.exec();
}
