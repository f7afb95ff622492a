// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileStamp.h"

#include "platform/Platform.h"

FileStamp FileStamp::of(const QString &path)
{
    const Platform::FileIdentity identity = Platform::identityOf(path);
    FileStamp stamp;
    stamp.exists = identity.exists;
    stamp.regular = identity.regular;
    stamp.size = identity.size;
    stamp.device = identity.device;
    stamp.inode = identity.file;
    stamp.modifiedNs = identity.modifiedNs;
    stamp.changedNs = identity.changedNs;
    return stamp;
}
