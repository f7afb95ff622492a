// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileStamp.h"

// Takes the platform's identity of path as it is now, adding nothing.
FileStamp FileStamp::of(const QString &path)
{
    return {Platform::identityOf(path)};
}
