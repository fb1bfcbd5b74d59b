/*
 * Opens a host file read-only through a HostCalls object and records its fstat status. It then
 * hands out the file's bytes in sequence with read(), or from an offset with readAt(). The first
 * errno from the open, fstat or a read is kept in error_, and it stops any further sequential
 * reads.
 */
#include "winsim/io/FileReader.h"

#include "winsim/io/HostCalls.h"

#include <cerrno>
#include <fcntl.h>

namespace winsim::io {

FileReader::FileReader(const std::filesystem::path& path, HostCalls& calls) : calls_(calls)
{
    fd_ = calls_.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // A failed fstat closes the file and sets fd_ back to -1, so isOpen() is false and the
    // destructor closes nothing.
    if (::fstat(fd_, &status_) != 0) {
        error_ = errno;
        calls_.close(fd_);
        fd_ = -1;
    }
}

FileReader::~FileReader()
{
    if (fd_ >= 0)
        calls_.close(fd_);
}

std::size_t FileReader::read(char* into, std::size_t room)
{
    if (fd_ < 0 || error_ != 0)
        return 0;
    for (;;) {
        const ssize_t got = calls_.read(fd_, into, room);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR) {
            error_ = errno;
            return 0;
        }
    }
}

bool FileReader::readAt(std::uint64_t offset, std::string& into)
{
    std::size_t done = 0;
    while (fd_ >= 0 && done < into.size()) {
        const ssize_t n = calls_.readAt(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return done == into.size();
}

} // namespace winsim::io
