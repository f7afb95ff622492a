// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "liveresults/LiveResource.h"

#include <memory>

struct ResultsDocument;

// Everything the live results server answers with at one moment, encoded once.
// It never changes after it is made: the window makes a new one after each change
// of the meet and the server swaps it in whole, so a request is answered from one
// consistent state without ever waiting for the window.
struct LiveSnapshot
{
    LiveResource page;      // "/"
    LiveResource board;     // "/board"
    LiveResource standings; // "/standings.json": the bytes of the JSON export
    LiveResource csv;       // "/results.csv": the bytes of the CSV export

    static std::shared_ptr<const LiveSnapshot> make(const ResultsDocument &document);
};
