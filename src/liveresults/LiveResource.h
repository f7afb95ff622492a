// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <string>

// One thing the live results server answers with: its bytes, their media type and
// the entity tag that names exactly these bytes, so that a client already holding
// them gets a 304 instead of the bytes again.
struct LiveResource
{
    std::string body;
    std::string contentType;
    std::string etag; // quoted, as the ETag header carries it

    static LiveResource make(const QByteArray &body, const char *contentType);

    // Whether an If-None-Match header value names this resource's tag: "*", or a
    // comma-separated list of tags, weak ("W/") ones compared as strong.
    bool matches(const std::string &ifNoneMatch) const;
};
