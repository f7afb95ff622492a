// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSharingLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace LiveSharingLoader {

namespace {

// Holds the outcome of the single load attempt for the whole process. A null factory means error
// says why.
struct Loaded
{
    QLibrary *library = nullptr;
    LiveSharingModuleFactory factory = nullptr;
    QString error;
};

Loaded &loaded()
{
    // A function-local static is initialised once, even with several threads calling. A failed
    // load is remembered as well, so later calls report the same error without trying again.
    static Loaded once = [] {
        Loaded result;
        // Never unloaded: the module's threads and answers may outlive any one user.
        result.library = new QLibrary(modulePath());
        QLibrary *library = result.library;
        if (!library->load()) {
            result.error = library->errorString();
            return result;
        }
        // A missing entry point leaves factory null and keeps the library's message in error.
        result.factory =
            reinterpret_cast<LiveSharingModuleFactory>(library->resolve(LiveSharingModuleEntry));
        if (!result.factory)
            result.error = library->errorString();
        return result;
    }();
    return once;
}

} // namespace

QString modulePath()
{
    const QString buildTree = QStringLiteral(VAULTRIX_BUILD_DIR);
    const QString programFolder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    const QString buildFolder = QDir(buildTree).canonicalPath();
    // The program counts as in the build tree when its folder is the build folder or lies under
    // it. Appending '/' stops a sibling folder whose name merely starts with the same text from
    // matching, and an empty canonical path, for a folder that does not exist, never matches.
    const bool inBuildTree =
        !buildFolder.isEmpty() &&
        (programFolder == buildFolder || programFolder.startsWith(buildFolder + QLatin1Char('/')));
    // The installed folder may be relative to the program's (Windows).
    const QString folder = inBuildTree ? QStringLiteral(VAULTRIX_BUILD_MODULE_DIR)
                                       : QDir(programFolder).filePath(VAULTRIX_MODULE_DIR);
    return QDir::cleanPath(folder + QStringLiteral("/" VAULTRIX_MODULE_FILE));
}

std::unique_ptr<LiveSharingModule> create(QString *error)
{
    const Loaded &module = loaded();
    if (!module.factory) {
        if (error)
            *error = QStringLiteral("Could not share live results: %1.").arg(module.error);
        return nullptr;
    }
    // Each call makes a new module instance owned by the caller, while the library itself stays
    // shared.
    return std::unique_ptr<LiveSharingModule>(module.factory());
}

} // namespace LiveSharingLoader
