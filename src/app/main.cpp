// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "platform/Platform.h"
#include "ui/ApplicationInfo.h"
#include "ui/VaultrixWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Platform::useParentConsole();
    const CommandLine commandLine(CommandLine::fromArgv(argc, argv));
    if (commandLine.action() == CommandLine::Action::Export)
        return commandLine.runExport(argc, argv);
    if (!commandLine.opensWindow())
        return commandLine.runWithoutWindow();

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ApplicationInfo::DesktopId));
    VaultrixWindow window;
    commandLine.applyTo(window);
    window.show();
    return app.exec();
}
