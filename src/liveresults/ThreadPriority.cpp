// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThreadPriority.h"

#include "platform/Platform.h"

namespace ThreadPriority {

// This only forwards to the platform layer, which holds the system-specific calls.
void lowerCurrentThread(int niceness)
{
    Platform::lowerCurrentThreadPriority(niceness);
}

} // namespace ThreadPriority
