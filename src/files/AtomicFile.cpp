// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include "platform/Platform.h"

namespace {

FileResult fromPlatform(const QString &error)
{
    // Platform functions report success as an empty string and failure as a message; this turns
    // either into a FileResult.
    return error.isEmpty() ? FileResult::success() : FileResult::failure(error);
}

} // namespace

FileResult writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // A single buffer becomes a one-part list, so both overloads share one path.
    return writeFileAtomically(path, QList<QByteArray>{bytes});
}

FileResult writeFileAtomically(const QString &path, const QList<QByteArray> &parts)
{
    return fromPlatform(Platform::replaceFile(path, parts));
}

FileResult syncFolderOf(const QString &path)
{
    return fromPlatform(Platform::syncFolderOf(path));
}
