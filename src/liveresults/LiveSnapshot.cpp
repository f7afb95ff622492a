// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveSnapshot.h"

#include "liveresults/LivePage.h"
#include "results/ResultsDocument.h"
#include "results/ResultsExport.h"

// Each resource is encoded from the same document here, once per snapshot, and given its content
// type. Every request then answers with these ready bytes, and the const pointer keeps the server
// from changing them.
std::shared_ptr<const LiveSnapshot> LiveSnapshot::make(const ResultsDocument &document)
{
    auto snapshot = std::make_shared<LiveSnapshot>();
    snapshot->page = LiveResource::make(LivePage::encode(document), "text/html; charset=utf-8");
    snapshot->board =
        LiveResource::make(LivePage::encodeBoard(document), "text/html; charset=utf-8");
    // The JSON and CSV answers are the export files' own bytes, so a download matches what the
    // export writes.
    snapshot->standings =
        LiveResource::make(ResultsExport::encode(document, ResultsExport::Format::Json),
                           "application/json; charset=utf-8");
    snapshot->csv = LiveResource::make(ResultsExport::encode(document, ResultsExport::Format::Csv),
                                       "text/csv; charset=utf-8");
    return snapshot;
}
