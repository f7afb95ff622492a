// SPDX-License-Identifier: GPL-3.0-or-later
// QtCore has no sockets: a system with neither POSIX nor Windows sockets shares no
// live results, and says so.
#include "platform/ListeningSocket.h"

namespace Platform {

ListeningSocket listenOn(const QString &, int)
{
    ListeningSocket result;
    result.refusal = ListenRefusal::NotOffered;
    result.reason = QStringLiteral("this build of Vaultrix has no network sockets");
    return result;
}

void closeSocket(qintptr) {}

bool shutDownConnection(qintptr)
{
    return false;
}

bool sendAtOnce(qintptr, const char *, size_t)
{
    return false;
}

int connectionsTheProgramCanHold()
{
    return 512;
}

std::string addressKey(const void *)
{
    return {};
}

} // namespace Platform
