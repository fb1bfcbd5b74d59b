#pragma once
// Every call winsim makes on the host to read or change files, lock them or
// make them durable goes through one HostCalls object: open, read, write
// (pwrite, ftruncate), the kernel's file copy, fsync, close, rename, unlink,
// mkdir, rmdir, flock; and pread and the kernel's copy from an offset. The
// real one calls the system; a test can put its own in place (one that fails
// a chosen call with an I/O error, a full disk or a failed rename) and so
// reach every error path of the machine without a broken disk. Queries that
// change nothing (stat, directory listings) go to the host directly.
//
// The calls keep the system's contracts: -1 and errno on failure.
#include <cstddef>
#include <sys/types.h>

namespace winsim::io {

class HostCalls {
public:
    virtual ~HostCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    // pread: from an offset, the file position left as it is.
    virtual ssize_t readAt(int fd, void* buffer, std::size_t size, off_t offset);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    // pwrite: at an offset, the file position left as it is.
    virtual ssize_t writeAt(int fd, const void* data, std::size_t size, off_t offset);
    // ftruncate.
    virtual int truncate(int fd, off_t size);
    // copy_file_range between the files' positions.
    virtual ssize_t copyRange(int in, int out, std::size_t size);
    // copy_file_range from an offset of `in` to the file position of `out`.
    virtual ssize_t copyRangeAt(int in, off_t from, int out, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int mkdir(const char* path, mode_t mode);
    virtual int rmdir(const char* path);
    virtual int flock(int fd, int operation);
};

// The calls in use: the system's unless a test has put others in place.
HostCalls& hostCalls();
// The system's calls, whatever is in place: for reading on a thread of its
// own, as a test's calls are made for one thread. A thread reads so only
// where a failure sends the caller back to a read through hostCalls().
HostCalls& systemHostCalls();
// Puts `calls` in place (nullptr: the system's again) and returns what was
// in place before. The caller keeps ownership. Not for use while other
// threads make calls.
HostCalls* setHostCalls(HostCalls* calls);

} // namespace winsim::io
