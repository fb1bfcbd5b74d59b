#pragma once
// Whole-file reads and crash-safe whole-file writes on the host, removal,
// folders and locks: winsim's file work on the host, all of it through the
// host calls (HostCalls.h), where a test can make any step fail.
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

// The name, beside `path`, of a temporary file that will replace it. The
// temporary files that killed writes left in that folder are removed first
// (StaleTemporaries.h).
std::filesystem::path temporaryNameFor(const std::filesystem::path& path);

// Flushes a file's data to the disk (fsync); false when it cannot.
bool syncFile(const std::filesystem::path& path);

// Removes a file (false when it cannot), or a folder with everything below
// it (symbolic links are removed, never followed; true when nothing of it is
// left).
bool removeFile(const std::filesystem::path& path);
bool removeTree(const std::filesystem::path& path);
// Makes a folder (makeFolders: with the folders above it that are missing).
bool makeFolder(const std::filesystem::path& path);
bool makeFolders(const std::filesystem::path& path);
// Appends one line and a line feed in one write (a record file shared by
// the machine's processes).
bool appendLine(const std::filesystem::path& path, std::string_view line);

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
