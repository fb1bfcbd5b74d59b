/*
 * Gives each HostCalls method its system call, passing the arguments through unchanged. It also
 * keeps one process-wide pointer to the HostCalls object in use, which starts at a static system
 * object and is swapped by setHostCalls().
 */
#include "winsim/io/HostCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winsim::io {
namespace {

HostCalls systemCalls;
// hostCalls() reads this pointer on every call, so a swap takes effect for the next call made
// anywhere in the process.
HostCalls* current = &systemCalls;

} // namespace

int HostCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t HostCalls::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t HostCalls::readAt(int fd, void* buffer, std::size_t size, off_t offset)
{
    return ::pread(fd, buffer, size, offset);
}
ssize_t HostCalls::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
ssize_t HostCalls::writeAt(int fd, const void* data, std::size_t size, off_t offset)
{
    return ::pwrite(fd, data, size, offset);
}
int HostCalls::truncate(int fd, off_t size) { return ::ftruncate(fd, size); }
ssize_t HostCalls::copyRange(int in, int out, std::size_t size)
{
    // Null offsets make the kernel read and write at both files' positions and advance both.
    return ::copy_file_range(in, nullptr, out, nullptr, size, 0);
}
ssize_t HostCalls::copyRangeAt(int in, off_t from, int out, std::size_t size)
{
    // The offset is copied to a local, so the kernel advances the local instead of a file
    // position; the position of `in` and the caller's `from` stay as they are.
    loff_t offset = from;
    return ::copy_file_range(in, &offset, out, nullptr, size, 0);
}
int HostCalls::fsync(int fd) { return ::fsync(fd); }
int HostCalls::close(int fd) { return ::close(fd); }
int HostCalls::rename(const char* from, const char* to) { return ::rename(from, to); }
int HostCalls::unlink(const char* path) { return ::unlink(path); }
int HostCalls::mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
int HostCalls::rmdir(const char* path) { return ::rmdir(path); }
int HostCalls::flock(int fd, int operation) { return ::flock(fd, operation); }

HostCalls& hostCalls() { return *current; }

HostCalls& systemHostCalls() { return systemCalls; }

HostCalls* setHostCalls(HostCalls* calls)
{
    HostCalls* before = current;
    // A null argument restores the system object rather than leaving current null.
    current = calls ? calls : &systemCalls;
    return before;
}

} // namespace winsim::io
