#pragma once
// A host file read from front to back a piece at a time, through the host
// calls (HostCalls.h), so that a large file is never held whole.
#include "winsim/io/HostCalls.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace winsim::io {

class FileReader {
public:
    explicit FileReader(const std::filesystem::path& path, HostCalls& calls = hostCalls());
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The open file, for reading at an offset or copying from (HostCalls).
    int descriptor() const { return fd_; }
    // The errno of a failed open or read; 0 when there was none.
    int error() const { return error_; }
    // Identity, size and times of the open file.
    const struct stat& status() const { return status_; }

    // Puts up to `room` bytes at `into` and says how many: 0 at the end of
    // the file, or after an error.
    std::size_t read(char* into, std::size_t room);
    // Fills `into` with the bytes from `offset` on, leaving the position of
    // read() as it is; false when the file ends before or cannot be read.
    bool readAt(std::uint64_t offset, std::string& into);

private:
    HostCalls& calls_;
    int fd_ = -1;
    int error_ = 0;
    struct stat status_ {};
};

} // namespace winsim::io
