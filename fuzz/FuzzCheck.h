// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A failed check in a fuzz target: prints what was expected and what came out,
// then aborts, so that libFuzzer keeps the input and the corpus replay fails.
[[noreturn]] void fuzzFailure(const char *check, const char *file, int line, const QString &detail);

// The text as code points in hex, so that blanks, line ends and odd characters show.
QString fuzzShow(const QString &text);
QString fuzzShow(const QByteArray &bytes);

// A file of that name in a scratch folder that lives as long as the process.
QString fuzzScratchPath(const QString &name);

// Writes the bytes whole to path, or fails the run.
void fuzzWriteRaw(const QString &path, const QByteArray &bytes);

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzFailure(#condition, __FILE__, __LINE__, (detail));                                 \
    } while (false)
