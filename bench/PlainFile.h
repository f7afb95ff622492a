// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The floor of every save: plain system calls and nothing else.
namespace PlainFile {

// The same bytes into path + ".tmp", fsync, rename over path; with syncFolder the
// folder is synced as well, so that the new name itself survives a power cut.
bool replace(const std::string &path, const std::string &bytes, bool syncFolder);

} // namespace PlainFile
