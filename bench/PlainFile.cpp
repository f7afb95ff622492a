// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A write may take fewer bytes than asked, so the loop resumes at the first unwritten byte; an
// interrupted call is retried, any other error or a zero-byte write fails.
bool writeAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

} // namespace

namespace PlainFile {

bool replace(const std::string &path, const std::string &bytes, bool syncFolder)
{
    const std::string temporary = path + ".tmp";
    // O_TRUNC empties a leftover temporary file, and mode 0644 is still reduced by the umask.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The descriptor is closed even when the write or fsync failed, and only then is the failure
    // returned.
    if (::close(fd) != 0 || !written)
        return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return false;
    if (!syncFolder)
        return true;
    const size_t slash = path.rfind('/');
    // The folder is the path up to its last slash, or the current folder when there is none.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool synced = ::fsync(dir) == 0;
    ::close(dir);
    return synced;
}

} // namespace PlainFile
