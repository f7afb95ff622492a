// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSnapshotEncoder.h"

#include "liveresults/ThreadPriority.h"

// The thread starts in the initializer list. m_thread is declared last, so the mutex, the
// condition variables and m_publish already exist when run() begins.
LiveSnapshotEncoder::LiveSnapshotEncoder(Publish publish)
    : m_publish(std::move(publish)), m_thread([this] { run(); })
{
}

LiveSnapshotEncoder::~LiveSnapshotEncoder()
{
    {
        std::lock_guard lock(m_mutex);
        // m_quitting is set under the lock so that the wait in run() cannot miss it. join() then
        // waits for any snapshot being encoded to be published.
        m_quitting = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LiveSnapshotEncoder::submit(Make make)
{
    {
        std::lock_guard lock(m_mutex);
        // Overwriting m_next drops any make still waiting. Three submits during one encode lead to
        // only the third being made.
        m_next = std::move(make);
    }
    m_wake.notify_one();
}

void LiveSnapshotEncoder::submit(ResultsDocument document)
{
    submit([document = std::move(document)] { return document; });
}

void LiveSnapshotEncoder::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    // The encoder is idle only when nothing is being made and nothing is waiting.
    m_idle.wait(lock, [this] { return !m_busy && !m_next; });
}

void LiveSnapshotEncoder::run()
{
    ThreadPriority::lowerCurrentThread();
    for (;;) {
        Make make;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quitting || bool(m_next); });
            // Quitting is checked before m_next, so a waiting make is dropped. m_idle is woken so
            // that a waitUntilIdle() caller does not hang.
            if (m_quitting) {
                m_next = nullptr;
                m_idle.notify_all();
                return;
            }
            make = std::move(m_next);
            m_next = nullptr;
            // m_busy is set under the same lock that clears m_next, so waitUntilIdle() never sees
            // both false between taking a make and publishing it.
            m_busy = true;
        }
        // Making and encoding run outside the lock, so submit() never waits for an encode.
        std::shared_ptr<const LiveSnapshot> snapshot = LiveSnapshot::make(make());
        if (m_publish)
            m_publish(std::move(snapshot));
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
}
