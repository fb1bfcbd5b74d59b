#pragma once
// Whole-file reads and crash-safe whole-file writes on the host, plus the
// fault-injection seam the tests use to simulate a write that dies half-way.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace winsim::io {

// The bytes of a host file, or nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// Replaces `path` with `data` so that a crash at any moment leaves either the
// old file or the new one: the bytes go to a temporary file in the same folder,
// are flushed, and the temporary file is renamed over the target.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view data);

// The name, beside `path`, of a temporary file that will replace it.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path);

// Flushes a file's data to the disk (fsync); false when it cannot.
bool syncFile(const std::filesystem::path& path);

// Test seam. After armWriteFault(n), the next write through this module
// stops after n bytes as if the process had died there: the partial temporary
// file is left behind, the target is not touched, and the call fails.
// The fault fires once and disarms itself.
void armWriteFault(std::size_t bytesBeforeFailure);
void disarmWriteFault();
// Consumes the armed fault if the write of `size` bytes would hit it; returns
// the number of bytes that may still be written (all of them when unarmed).
std::size_t bytesAllowedBeforeFault(std::size_t size, bool& faulted);

// An exclusive advisory lock on a host file (created if missing), held for the
// object's lifetime. Serialises read-modify-write cycles between processes.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace winsim::io
