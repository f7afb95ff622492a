// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The HTTP library's task queue with a bound: a fixed number of threads serve
// connections, and at most maxWaiting more wait for one. A connection beyond that is
// handed to `overflow` on the accepting thread at once, which turns it away, so that
// a flood of connections costs neither memory nor file handles without end.
class BoundedThreadPool : public httplib::TaskQueue
{
public:
    using Task = std::function<void()>;

    BoundedThreadPool(size_t threads, size_t maxWaiting, std::function<void(Task)> overflow);
    ~BoundedThreadPool() override;

    void enqueue(Task task) override;
    // Runs what is waiting, then ends every thread.
    void shutdown() override;

private:
    void work();

    size_t m_maxWaiting;
    std::function<void(Task)> m_overflow;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_waiting;
    std::vector<std::thread> m_threads;
    bool m_shuttingDown = false;
};
