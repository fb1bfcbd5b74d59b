#include "winsim/io/HostFile.h"

#include "winsim/io/FileReader.h"
#include "winsim/io/HostCalls.h"
#include "winsim/io/ReplacementFile.h"
#include "winsim/io/StaleTemporaries.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace winsim::io {

std::filesystem::path temporaryNameFor(const std::filesystem::path& path)
{
    // What killed writes left in the folder goes before a new one starts.
    removeStaleTemporaries(path.parent_path());
    // Unique per process and call, also between threads of one process.
    static std::atomic<unsigned long> counter{0};
    // A ':' keeps the name out of the machine's listings: no Windows name has one.
    auto name = "." + path.filename().string() + ":tmp" + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    FileReader file(path);
    if (!file.isOpen())
        return std::nullopt;
    std::string data;
    data.resize(static_cast<std::size_t>(file.status().st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == data.size())
            data.resize(data.size() + 4096); // the file grew since it was opened
        const std::size_t got = file.read(data.data() + filled, data.size() - filled);
        if (got == 0)
            break;
        filled += got;
    }
    if (file.error() != 0)
        return std::nullopt;
    data.resize(filled);
    return data;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view data)
{
    ReplacementFile file(path);
    return file.write(data) && file.commit();
}

bool syncFile(const std::filesystem::path& path)
{
    auto& host = hostCalls();
    const int fd = host.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = host.fsync(fd) == 0;
    host.close(fd);
    return ok;
}

bool removeFile(const std::filesystem::path& path) { return hostCalls().unlink(path.c_str()) == 0; }

bool removeTree(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec)
        return ec == std::errc::no_such_file_or_directory;
    if (!std::filesystem::is_directory(status))
        return removeFile(path);
    bool removed = true;
    // The entries are listed before any goes, so the listing never changes under the walk.
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        entries.push_back(entry.path());
    for (const auto& entry : entries)
        removed = removeTree(entry) && removed;
    return !ec && removed && hostCalls().rmdir(path.c_str()) == 0;
}

bool makeFolder(const std::filesystem::path& path) { return hostCalls().mkdir(path.c_str(), 0755) == 0; }

bool makeFolders(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return true;
    if (path.has_parent_path() && path.parent_path() != path && !makeFolders(path.parent_path()))
        return false;
    return makeFolder(path) || errno == EEXIST;
}

bool appendLine(const std::filesystem::path& path, std::string_view line)
{
    auto& host = hostCalls();
    const int fd = host.open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::string text(line);
    text += '\n';
    // One write: lines appended by several processes at once stay whole.
    const bool ok = host.write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return host.close(fd) == 0 && ok;
}

FileLock::FileLock(const std::filesystem::path& lockFile)
{
    auto& host = hostCalls();
    fd_ = host.open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return;
    while (host.flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            host.close(fd_);
            fd_ = -1;
            return;
        }
    }
}

FileLock::~FileLock()
{
    if (fd_ >= 0) {
        // Closing the file lets go of the lock too, whatever the unlock answers.
        hostCalls().flock(fd_, LOCK_UN);
        hostCalls().close(fd_);
    }
}

} // namespace winsim::io
