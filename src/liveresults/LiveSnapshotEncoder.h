// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveSnapshot.h"
#include "results/ResultsDocument.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Makes results documents and encodes them into snapshots on a thread of its own,
// so that the window spends on a change only a copy of what the standings need, not
// the standings, the page and the files. When changes come faster than they are
// encoded, only the latest is made: a snapshot the server would replace at once is
// never made.
class LiveSnapshotEncoder
{
public:
    using Publish = std::function<void(std::shared_ptr<const LiveSnapshot>)>;
    // Makes the document on the encoder's thread, from copies it holds.
    using Make = std::function<ResultsDocument()>;

    // publish is called on the encoder's thread with each new snapshot.
    explicit LiveSnapshotEncoder(Publish publish);
    // Finishes the document being encoded, drops any waiting one.
    ~LiveSnapshotEncoder();
    LiveSnapshotEncoder(const LiveSnapshotEncoder &) = delete;
    LiveSnapshotEncoder &operator=(const LiveSnapshotEncoder &) = delete;

    void submit(Make make);
    void submit(ResultsDocument document);

    // Waits until every document submitted so far is published; for tests and for
    // a caller that needs the snapshot now.
    void waitUntilIdle();

private:
    void run();

    Publish m_publish;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    Make m_next; // empty: nothing waiting
    bool m_busy = false;
    bool m_quitting = false;
    std::thread m_thread;
};
