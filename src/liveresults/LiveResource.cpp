// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveResource.h"

#include <QCryptographicHash>

// Copies the bytes and tags them with the first 12 bytes of their SHA-256 in Base64url without
// padding, which is 16 characters, or 18 with the quotes.
LiveResource LiveResource::make(const QByteArray &body, const char *contentType)
{
    LiveResource resource;
    resource.body.assign(body.constData(), size_t(body.size()));
    resource.contentType = contentType;
    // A tag from the bytes themselves: an unchanged page keeps its tag across
    // rebuilds, so phones polling it are told 304 however often the window rebuilds.
    const QByteArray digest =
        QCryptographicHash::hash(body, QCryptographicHash::Sha256)
            .left(12)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    resource.etag = '"' + digest.toStdString() + '"';
    return resource;
}

// Splits the header at commas and trims spaces and tabs from each item; an item that is empty or
// only blanks is skipped.
bool LiveResource::matches(const std::string &ifNoneMatch) const
{
    size_t start = 0;
    while (start < ifNoneMatch.size()) {
        size_t end = ifNoneMatch.find(',', start);
        if (end == std::string::npos)
            end = ifNoneMatch.size();
        size_t first = ifNoneMatch.find_first_not_of(" \t", start);
        size_t last = ifNoneMatch.find_last_not_of(" \t", end - 1);
        if (first != std::string::npos && first < end && last != std::string::npos &&
            last >= first) {
            std::string tag = ifNoneMatch.substr(first, last - first + 1);
            if (tag == "*")
                return true;
            // With the weak prefix dropped, W/"abc" matches the stored "abc".
            if (tag.rfind("W/", 0) == 0)
                tag.erase(0, 2);
            if (tag == etag)
                return true;
        }
        // After the last item, end equals the size, so start passes it and the loop ends.
        start = end + 1;
    }
    return false;
}
