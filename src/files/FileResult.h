// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The outcome of a file operation: callers must look at it. On failure, error is a
// plain sentence naming the file and the system's reason.
struct [[nodiscard]] FileResult
{
    bool ok = true;
    QString error;

    static FileResult success() { return {}; }
    static FileResult failure(const QString &message) { return {false, message}; }
};
