#pragma once
// The host calls of a broken disk, for tests: every call goes to the
// system's, except the ones a fault is armed for. As SQLite's test VFS sits
// over the real one, this sits over winsim's real host calls (HostCalls.h).
//
//   kind                  the calls it strikes            how they fail
//   IoError               every call                      EIO, nothing done
//   DiskFull              writes, copies, creating opens,  ENOSPC; a write first
//                         mkdir                           puts what fits (half)
//   FailedRename          rename                          EIO, nothing renamed
//
// A fault fires at the k-th call it strikes (k from 1), once or at every
// such call from then on (a disk that stays broken, or a crash: after it
// nothing more happens, temporary files included). A cut makes the write
// that passes the n-th byte written since the cut was armed (or since a
// file whose path ends so was opened) stop there and fail with EIO, once.
//
// fsync is not passed on: the tests need no durability, and the machine's
// many flushes would only make them slow. It counts as a call all the same.
#include "winsim/io/HostCalls.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>

namespace winsim::testing {

class FaultyHost : public io::HostCalls {
public:
    enum class Fault { IoError, DiskFull, FailedRename };

    void arm(Fault fault, std::size_t step, bool fromThenOn)
    {
        fault_ = fault;
        step_ = step;
        fromThenOn_ = fromThenOn;
        seen_ = 0;
        fired_ = false;
    }
    // The write that passes byte `bytes` stops there and fails; counted from
    // now, or from the opening of a file whose path ends in `afterOpening`.
    void cutWriteAfter(std::size_t bytes, std::string afterOpening = {})
    {
        cutAt_ = bytes;
        cutTrigger_ = std::move(afterOpening);
        cutCounting_ = cutTrigger_.empty();
        cutWritten_ = 0;
    }
    void disarm()
    {
        fault_.reset();
        cutAt_.reset();
    }
    // Whether the armed fault (or cut) struck a call, and how many calls it
    // could have struck so far.
    bool fired() const { return fired_; }
    std::size_t callsSeen() const { return seen_; }

    int open(const char* path, int flags, mode_t mode) override
    {
        if (cutAt_ && !cutCounting_ && std::string_view(path).ends_with(cutTrigger_))
            cutCounting_ = true;
        const bool creates = (flags & O_CREAT) != 0;
        if (strikes(creates ? Space : Other))
            return fail(errorFor(creates ? Space : Other));
        return io::HostCalls::open(path, flags, mode);
    }
    ssize_t read(int fd, void* buffer, std::size_t size) override
    {
        return strikes(Other) ? fail(EIO) : io::HostCalls::read(fd, buffer, size);
    }
    ssize_t readAt(int fd, void* buffer, std::size_t size, off_t offset) override
    {
        return strikes(Other) ? fail(EIO) : io::HostCalls::readAt(fd, buffer, size, offset);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        return writeSome(size, [&](std::size_t n) { return io::HostCalls::write(fd, data, n); });
    }
    ssize_t writeAt(int fd, const void* data, std::size_t size, off_t offset) override
    {
        return writeSome(size, [&](std::size_t n) { return io::HostCalls::writeAt(fd, data, n, offset); });
    }
    int truncate(int fd, off_t size) override
    {
        return strikes(Space) ? fail(errorFor(Space)) : io::HostCalls::truncate(fd, size);
    }
    ssize_t copyRange(int in, int out, std::size_t size) override
    {
        return writeSome(size, [&](std::size_t n) { return io::HostCalls::copyRange(in, out, n); });
    }
    ssize_t copyRangeAt(int in, off_t from, int out, std::size_t size) override
    {
        return writeSome(size, [&](std::size_t n) { return io::HostCalls::copyRangeAt(in, from, out, n); });
    }
    int fsync(int) override { return strikes(Other) ? fail(EIO) : 0; }
    int close(int fd) override
    {
        // The file is closed whatever the answer, as the system does.
        const int closed = io::HostCalls::close(fd);
        return strikes(Other) ? fail(EIO) : closed;
    }
    int rename(const char* from, const char* to) override
    {
        return strikes(Rename) ? fail(EIO) : io::HostCalls::rename(from, to);
    }
    int unlink(const char* path) override { return strikes(Other) ? fail(EIO) : io::HostCalls::unlink(path); }
    int mkdir(const char* path, mode_t mode) override
    {
        return strikes(Space) ? fail(errorFor(Space)) : io::HostCalls::mkdir(path, mode);
    }
    int rmdir(const char* path) override { return strikes(Other) ? fail(EIO) : io::HostCalls::rmdir(path); }
    int flock(int fd, int operation) override
    {
        return strikes(Other) ? fail(EIO) : io::HostCalls::flock(fd, operation);
    }

private:
    enum CallKind { Other, Space, Rename };

    // Counts the call when the armed fault strikes calls of its kind, and
    // says whether it fails.
    bool strikes(CallKind kind)
    {
        if (!fault_)
            return false;
        const bool struck = *fault_ == Fault::IoError || (*fault_ == Fault::DiskFull && kind == Space) ||
                            (*fault_ == Fault::FailedRename && kind == Rename);
        if (!struck)
            return false;
        ++seen_;
        if (seen_ == step_ || (fromThenOn_ && seen_ > step_)) {
            fired_ = true;
            return true;
        }
        return false;
    }
    int errorFor(CallKind kind) const { return *fault_ == Fault::DiskFull && kind == Space ? ENOSPC : EIO; }
    static int fail(int error)
    {
        errno = error;
        return -1;
    }

    // A write (or copy) of `size` bytes through `call`, cut or failed as armed.
    template <typename Call>
    ssize_t writeSome(std::size_t size, Call call)
    {
        if (cutAt_ && cutCounting_) {
            const std::size_t room = *cutAt_ - std::min(*cutAt_, cutWritten_);
            if (size > room) {
                cutAt_.reset();
                fired_ = true;
                if (room == 0)
                    return fail(EIO);
                // The bytes up to the cut land; the next write finds the disk gone.
                size = room;
                cutAt_ = cutWritten_ + room;
            }
            const ssize_t n = call(size);
            cutWritten_ += n > 0 ? static_cast<std::size_t>(n) : 0;
            return n;
        }
        if (strikes(Space)) {
            // The disk fills during this write: what fits lands, and the
            // caller writing on meets the full disk (when it stays full).
            if (*fault_ == Fault::DiskFull && seen_ == step_ && size > 1)
                return call(size / 2);
            return fail(errorFor(Space));
        }
        return call(size);
    }

    std::optional<Fault> fault_;
    std::size_t step_ = 0;
    bool fromThenOn_ = false;
    std::size_t seen_ = 0;
    bool fired_ = false;
    std::optional<std::size_t> cutAt_;
    std::string cutTrigger_;
    bool cutCounting_ = false;
    std::size_t cutWritten_ = 0;
};

// Puts host calls in place for one scope.
class HostCallsInPlace {
public:
    explicit HostCallsInPlace(io::HostCalls& calls) : before_(io::setHostCalls(&calls)) {}
    ~HostCallsInPlace() { io::setHostCalls(before_); }
    HostCallsInPlace(const HostCallsInPlace&) = delete;
    HostCallsInPlace& operator=(const HostCallsInPlace&) = delete;

private:
    io::HostCalls* before_;
};

} // namespace winsim::testing
