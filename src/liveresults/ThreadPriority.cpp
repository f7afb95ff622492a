// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ThreadPriority {

void lowerCurrentThread(int niceness)
{
#ifdef SCHED_BATCH
    sched_param parameters{};
    parameters.sched_priority = 0;
    ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &parameters);
#endif
    // On Linux the niceness belongs to each thread, named by its thread id.
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), niceness);
}

} // namespace ThreadPriority
