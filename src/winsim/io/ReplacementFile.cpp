/*
 * Builds a replacement in a temporary file beside the target, named by temporaryNameFor(), and
 * fills it with write() or copyFrom(). commit() then flushes, closes and renames it over the
 * target, while discard(), run by the destructor, closes and unlinks a temporary that was never
 * committed. failed_ is sticky: once the open, a write, a copy or a flush sets it, every later
 * step returns false and commit() discards.
 */
#include "winsim/io/ReplacementFile.h"

#include "winsim/io/HostCalls.h"
#include "winsim/io/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <vector>

namespace winsim::io {

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : target_(target), temporary_(temporaryNameFor(target))
{
    fd_ = hostCalls().open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    failed_ = fd_ < 0;
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard()
{
    // commit() sets fd_ to -1 before closing and renaming, so after any commit the destructor
    // leaves the file alone.
    if (fd_ < 0)
        return;
    hostCalls().close(fd_);
    fd_ = -1;
    hostCalls().unlink(temporary_.c_str());
}

bool ReplacementFile::write(std::string_view bytes)
{
    if (failed_)
        return false;
    unflushed_ = true;
    while (!bytes.empty()) {
        const ssize_t n = hostCalls().write(fd_, bytes.data(), bytes.size());
        // A write returning 0 counts as a failure, so the loop cannot go on forever without
        // progress.
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            failed_ = true;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReplacementFile::copyFrom(int from, off_t offset, std::size_t length)
{
    auto& host = hostCalls();
    unflushed_ = true;
    while (!failed_ && length > 0 && kernelCopies_) {
        const ssize_t n = host.copyRangeAt(from, offset, fd_, length);
        if (n > 0) {
            offset += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            // With kernelCopies_ false the loop ends, and this copy and every later one on this
            // object fall back to the buffer below.
            kernelCopies_ = false; // this file system does not; nothing was copied
        } else {
            failed_ = true;
        }
    }
    if (length > 0 && !failed_) {
        // The buffer is at most kCopyBuffer (256 KiB) and no larger than what is left: with 10000
        // bytes left it holds 10000.
        std::vector<char> buffer(std::min(length, kCopyBuffer));
        while (!failed_ && length > 0) {
            const ssize_t n = host.readAt(from, buffer.data(), std::min(length, buffer.size()), offset);
            if (n < 0 && errno == EINTR)
                continue;
            // pread returning 0 means `from` ended before `length` bytes were read, which fails
            // the copy.
            if (n <= 0) {
                failed_ = true;
                break;
            }
            offset += n;
            length -= static_cast<std::size_t>(n);
            write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
    }
    return !failed_;
}

bool ReplacementFile::flush()
{
    if (failed_ || hostCalls().fsync(fd_) != 0) {
        failed_ = true;
        return false;
    }
    unflushed_ = false;
    return true;
}

bool ReplacementFile::commit(Durability durability)
{
    const bool flushed = durability == Durability::flushed;
    // Data written after the last flush(), or with no flush() at all, is flushed here; otherwise
    // flush() has already done it.
    if (failed_ || (flushed && unflushed_ && !flush())) {
        discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (hostCalls().close(fd) != 0 || hostCalls().rename(temporary_.c_str(), target_.c_str()) != 0) {
        hostCalls().unlink(temporary_.c_str());
        return false;
    }
    if (!flushed)
        return true;
    // The rename itself is made durable by flushing the folder.
    const std::filesystem::path folder = target_.parent_path().empty() ? "." : target_.parent_path();
    const int dir = hostCalls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        hostCalls().fsync(dir);
        hostCalls().close(dir);
    }
    return true;
}

} // namespace winsim::io
