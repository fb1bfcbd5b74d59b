// The changing half of FileSystem: copy, delete, rename, folders and
// whole-file writes, each with the refusals Windows makes.
#include "winsim/fs/FileSystem.h"

#include "winsim/fs/HostEntry.h"
#include "winsim/fs/MetaStore.h"
#include "winsim/fs/Wildcard.h"
#include "winsim/io/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace winsim {

using namespace host;

namespace {
// Moves `limit` bytes from `in` to `out` at their file positions. The
// kernel copies when the file systems allow it (as cp does); otherwise the
// data goes through a fixed 1 MiB buffer, so memory never grows with the file.
WinError transfer(int in, int out, std::size_t limit)
{
    std::size_t moved = 0;
    bool kernelCopy = true;
    std::vector<char> buffer;
    while (moved < limit) {
        const std::size_t want = std::min<std::size_t>(limit - moved, std::size_t{8} << 20);
        if (kernelCopy) {
            ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, want, 0);
            if (n > 0) {
                moved += static_cast<std::size_t>(n);
                continue;
            }
            if (n == 0)
                return kErrorSuccess; // the source ended early; the length check tells
            if (errno == ENOSPC)
                return kErrorDiskFull;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return kErrorWriteFault;
            kernelCopy = false;
            buffer.resize(std::size_t{1} << 20);
        }
        ssize_t n = ::read(in, buffer.data(), std::min(want, buffer.size()));
        if (n < 0)
            return kErrorAccessDenied;
        if (n == 0)
            return kErrorSuccess;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w <= 0)
                return errno == ENOSPC ? kErrorDiskFull : kErrorWriteFault;
            done += w;
        }
        moved += static_cast<std::size_t>(n);
    }
    return kErrorSuccess;
}

// Copies a file's data and flushes it. A copy counts only when it is whole:
// flushed, and as long as the source was. Honours the test seam's injected
// write fault, which stops the copy part-way.
WinError copyData(const fs::path& from, const fs::path& to)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return kErrorAccessDenied;
    struct stat st {};
    ::fstat(in, &st);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return kErrorAccessDenied;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    bool faulted = false;
    const std::size_t allowed = io::bytesAllowedBeforeFault(size, faulted);
    WinError result = transfer(in, out, faulted ? std::min(allowed, size) : size);
    if (result == kErrorSuccess && faulted && allowed < size)
        result = kErrorWriteFault;
    if (result == kErrorSuccess && ::fsync(out) != 0)
        result = kErrorWriteFault;
    ::close(out);
    ::close(in);
    if (result == kErrorSuccess) {
        std::error_code ec;
        if (fs::file_size(to, ec) != static_cast<std::uintmax_t>(st.st_size) || ec)
            result = kErrorWriteFault;
    }
    return result;
}

} // namespace

void FileSystem::touch(const fs::path& host) const { setHostTime(host, clock_()); }

WinError FileSystem::copyFile(std::string_view source, std::string_view target, bool failIfExists)
{
    WinError err = kErrorSuccess;
    auto from = resolve(source, &err);
    if (!from)
        return err;
    if (!from->exists)
        return kErrorFileNotFound;
    if (from->isDirectory)
        return kErrorAccessDenied;
    auto to = resolve(target, &err);
    if (!to)
        return err;
    if (!to->parentExists)
        return kErrorPathNotFound;
    if (to->exists) {
        if (to->isDirectory)
            return kErrorAccessDenied;
        if (failIfExists)
            return kErrorFileExists;
        if (readAttributes(to->host) & kReadOnly)
            return kErrorAccessDenied;
        if (to->host == from->host)
            return kErrorSuccess;
    }
    const std::uint32_t attrs = readAttributes(from->host);
    const std::time_t time = hostTime(from->host);
    fs::path temp = to->host.parent_path() / (".copy:" + std::to_string(::getpid()) + ".tmp");
    err = copyData(from->host, temp);
    if (err != kErrorSuccess) {
        std::error_code ec;
        fs::remove(temp, ec);
        return err;
    }
    setHostTime(temp, time);
    if (::rename(temp.c_str(), to->host.c_str()) != 0) {
        std::error_code ec;
        fs::remove(temp, ec);
        return kErrorAccessDenied;
    }
    return writeAttributes(to->host, attrs) ? kErrorSuccess : kErrorWriteFault;
}

WinError FileSystem::deleteFile(std::string_view winPath)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists)
        return r->parentExists ? kErrorFileNotFound : kErrorPathNotFound;
    if (r->isDirectory || (readAttributes(r->host) & kReadOnly))
        return kErrorAccessDenied;
    std::error_code ec;
    if (!fs::remove(r->host, ec))
        return kErrorAccessDenied;
    forgetMeta(r->host);
    return kErrorSuccess;
}

WinError FileSystem::moveFile(std::string_view source, std::string_view target)
{
    WinError err = kErrorSuccess;
    auto from = resolve(source, &err);
    if (!from)
        return err;
    if (!from->exists)
        return kErrorFileNotFound;
    auto to = resolve(target, &err);
    if (!to)
        return err;
    if (!to->parentExists)
        return kErrorPathNotFound;
    if (to->exists && to->host != from->host)
        return kErrorAlreadyExists;
    if (from->isDirectory && (to->host.string() + "/").rfind(from->host.string() + "/", 0) == 0 && to->host != from->host)
        return kErrorAccessDenied; // a folder cannot move into itself
    if (::rename(from->host.c_str(), to->host.c_str()) != 0)
        return kErrorAccessDenied;
    moveMeta(from->host, to->host);
    return kErrorSuccess;
}

WinError FileSystem::createDirectory(std::string_view winPath)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (r->exists)
        return kErrorAlreadyExists;
    if (!r->parentExists)
        return kErrorPathNotFound;
    std::error_code ec;
    if (!fs::create_directory(r->host, ec))
        return kErrorAccessDenied;
    touch(r->host);
    return kErrorSuccess;
}

WinError FileSystem::removeDirectory(std::string_view winPath)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists)
        return kErrorFileNotFound;
    if (!r->isDirectory || r->path.isRoot() || (readAttributes(r->host) & kReadOnly))
        return kErrorAccessDenied;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(r->host, ec))
        if (!isInternalHostName(entry.path().filename().string()))
            return kErrorDirNotEmpty;
    return removeTree(r->host); // only winsim's own side files are left in it
}

WinError FileSystem::removeTree(const fs::path& host)
{
    std::error_code ec;
    fs::remove_all(host, ec);
    if (ec)
        return kErrorAccessDenied;
    forgetMeta(host);
    return kErrorSuccess;
}

WinError FileSystem::removeMatches(const std::string& pattern, bool foldersOnly)
{
    const std::string folder = pattern.substr(0, pattern.find_last_of("\\/") + 1);
    bool any = false;
    for (const auto& entry : find(pattern, kDirectory | kHidden | kSystem)) {
        if (foldersOnly && !(entry.attributes & kDirectory))
            continue;
        any = true;
        if (auto host = hostPath(folder + entry.name))
            removeTree(*host);
    }
    return any ? kErrorSuccess : (foldersOnly ? kErrorPathNotFound : kErrorFileNotFound);
}

WinError FileSystem::removeNamed(std::string_view winPath, bool folderOnly)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists || (folderOnly && !r->isDirectory))
        return folderOnly ? kErrorPathNotFound : kErrorFileNotFound;
    if (r->path.isRoot())
        return kErrorAccessDenied;
    return removeTree(r->host);
}

WinError FileSystem::deleteFolderForced(std::string_view winPath)
{
    const std::string text(winPath);
    if (hasWildcard(text.substr(text.find_last_of("\\/") + 1)))
        return removeMatches(text, true);
    return removeNamed(winPath, true);
}

WinError FileSystem::deleteMatching(std::string_view pattern)
{
    const std::string text(pattern);
    if (hasWildcard(text.substr(text.find_last_of("\\/") + 1)))
        return removeMatches(text, false);
    return removeNamed(pattern, false);
}

std::optional<std::string> FileSystem::readFile(std::string_view winPath) const
{
    auto r = resolve(winPath, nullptr);
    if (!r || !r->exists || r->isDirectory)
        return std::nullopt;
    return io::readFile(r->host);
}

WinError FileSystem::writeFile(std::string_view winPath, std::string_view data)
{
    WinError err = kErrorSuccess;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->parentExists)
        return kErrorPathNotFound;
    if (r->exists && (r->isDirectory || (readAttributes(r->host) & kReadOnly)))
        return kErrorAccessDenied;
    if (!io::writeFileAtomically(r->host, data))
        return kErrorWriteFault;
    touch(r->host);
    return kErrorSuccess;
}

WinError FileSystem::appendFile(std::string_view winPath, std::string_view data)
{
    auto existing = readFile(winPath);
    return writeFile(winPath, existing.value_or(std::string()) + std::string(data));
}

} // namespace winsim
