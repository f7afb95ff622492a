// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoundedThreadPool.h"

#include "liveresults/ThreadPriority.h"

// Each thread runs work() until shutdown; the lambda captures `this`, so the threads must be
// joined before the pool's members go, which the destructor does through shutdown().
BoundedThreadPool::BoundedThreadPool(size_t threads, size_t maxWaiting,
                                     std::function<void(Task)> overflow)
    : m_maxWaiting(maxWaiting), m_overflow(std::move(overflow))
{
    m_threads.reserve(threads);
    for (size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

BoundedThreadPool::~BoundedThreadPool()
{
    shutdown();
}

void BoundedThreadPool::enqueue(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        // A full queue or a pool that is shutting down sends the task to the overflow callback
        // instead; the callback runs after the lock is released, on the calling thread, so it
        // never holds m_mutex.
        if (!m_shuttingDown && m_waiting.size() < m_maxWaiting) {
            m_waiting.push_back(std::move(task));
            m_wake.notify_one();
            return;
        }
    }
    m_overflow(std::move(task));
}

void BoundedThreadPool::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    // Clearing the joined threads makes a second call, such as the destructor's after an explicit
    // shutdown(), join nothing.
    m_threads.clear();
}

void BoundedThreadPool::work()
{
    ThreadPriority::lowerCurrentThread();
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_shuttingDown || !m_waiting.empty(); });
            // The queue can be empty here only once shutdown has begun; while tasks remain, each
            // thread keeps taking them, so every waiting task runs before the threads end.
            if (m_waiting.empty())
                return;
            task = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        // The task runs without the lock, so the other threads can take tasks and enqueue() can
        // add them meanwhile.
        task();
    }
}
