// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSnapshotEncoder.h"

#include "liveresults/ThreadPriority.h"

LiveSnapshotEncoder::LiveSnapshotEncoder(Publish publish)
    : m_publish(std::move(publish)), m_thread([this] { run(); })
{
}

LiveSnapshotEncoder::~LiveSnapshotEncoder()
{
    {
        std::lock_guard lock(m_mutex);
        m_quitting = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LiveSnapshotEncoder::submit(ResultsDocument document)
{
    {
        std::lock_guard lock(m_mutex);
        m_next = std::move(document);
    }
    m_wake.notify_one();
}

void LiveSnapshotEncoder::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_busy && !m_next; });
}

void LiveSnapshotEncoder::run()
{
    ThreadPriority::lowerCurrentThread();
    for (;;) {
        ResultsDocument document;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quitting || m_next.has_value(); });
            if (m_quitting) {
                m_next.reset();
                m_idle.notify_all();
                return;
            }
            document = std::move(*m_next);
            m_next.reset();
            m_busy = true;
        }
        std::shared_ptr<const LiveSnapshot> snapshot = LiveSnapshot::make(document);
        if (m_publish)
            m_publish(std::move(snapshot));
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
}
