#pragma once
// A new content for a host file, written a piece at a time and put in the
// file's place in one step, as writeFileAtomically (HostFile.h) does for a
// content held whole: the bytes go to a temporary file beside it, are
// flushed, and the temporary file is renamed over the target, so a crash
// leaves the old file or the new one. Calls go through the host calls
// (HostCalls.h).
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace winsim::io {

class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& target);
    // A replacement never committed is removed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Appends bytes; false once anything has failed.
    bool write(std::string_view bytes);
    // Appends `length` bytes of the open file `from`, starting at `offset`:
    // copied by the kernel where the file system allows it, else read and
    // written through a buffer. False once anything has failed, or when
    // `from` ends before them.
    bool copyFrom(int from, off_t offset, std::size_t length);
    // How a committed file reaches the disk.
    enum class Durability {
        flushed,  // flushed before the rename, and the rename after it
        whenever, // left to the system: a crash may lose the new file (never
                  // half of it under the name) or give an empty one
    };
    // Flushes what was written so far now rather than in commit(), so that
    // the wait for the disk can come before other work; false once
    // anything has failed. commit() then flushes only what came after.
    bool flush();
    // Puts the file in the target's place (flushed first, by default);
    // false, with the target as it was, when anything failed.
    bool commit(Durability durability = Durability::flushed);

private:
    void discard();

    static constexpr std::size_t kCopyBuffer = std::size_t(256) << 10;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool failed_ = false;
    bool kernelCopies_ = true;
    bool unflushed_ = true; // made, or written to, since the last flush
};

} // namespace winsim::io
