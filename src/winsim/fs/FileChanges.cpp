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
                return ERROR_SUCCESS; // the source ended early; the length check tells
            if (errno == ENOSPC)
                return ERROR_DISK_FULL;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return ERROR_WRITE_FAULT;
            kernelCopy = false;
            buffer.resize(std::size_t{1} << 20);
        }
        ssize_t n = ::read(in, buffer.data(), std::min(want, buffer.size()));
        if (n < 0)
            return ERROR_ACCESS_DENIED;
        if (n == 0)
            return ERROR_SUCCESS;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w <= 0)
                return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
            done += w;
        }
        moved += static_cast<std::size_t>(n);
    }
    return ERROR_SUCCESS;
}

// Copies a file's data and flushes it. A copy counts only when it is whole:
// flushed, and as long as the source was. Honours the test seam's injected
// write fault, which stops the copy part-way.
WinError copyData(const fs::path& from, const fs::path& to)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return ERROR_ACCESS_DENIED;
    struct stat st {};
    ::fstat(in, &st);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return ERROR_ACCESS_DENIED;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    bool faulted = false;
    const std::size_t allowed = io::bytesAllowedBeforeFault(size, faulted);
    WinError result = transfer(in, out, faulted ? std::min(allowed, size) : size);
    if (result == ERROR_SUCCESS && faulted && allowed < size)
        result = ERROR_WRITE_FAULT;
    if (result == ERROR_SUCCESS && ::fsync(out) != 0)
        result = ERROR_WRITE_FAULT;
    ::close(out);
    ::close(in);
    if (result == ERROR_SUCCESS) {
        std::error_code ec;
        if (fs::file_size(to, ec) != static_cast<std::uintmax_t>(st.st_size) || ec)
            result = ERROR_WRITE_FAULT;
    }
    return result;
}

} // namespace

void FileSystem::touch(const fs::path& host) const { setHostTime(host, clock_()); }

WinError FileSystem::copyFile(std::string_view source, std::string_view target, bool failIfExists)
{
    WinError err = ERROR_SUCCESS;
    auto from = resolve(source, &err);
    if (!from)
        return err;
    if (!from->exists)
        return ERROR_FILE_NOT_FOUND;
    if (from->isDirectory)
        return ERROR_ACCESS_DENIED;
    auto to = resolve(target, &err);
    if (!to)
        return err;
    if (!to->parentExists)
        return ERROR_PATH_NOT_FOUND;
    if (to->exists) {
        if (to->isDirectory)
            return ERROR_ACCESS_DENIED;
        if (failIfExists)
            return ERROR_FILE_EXISTS;
        if (readAttributes(to->host) & kReadOnly)
            return ERROR_ACCESS_DENIED;
        if (to->host == from->host)
            return ERROR_SUCCESS;
    }
    const std::uint32_t attrs = readAttributes(from->host);
    const std::time_t time = hostTime(from->host);
    fs::path temp = to->host.parent_path() / (".copy:" + std::to_string(::getpid()) + ".tmp");
    err = copyData(from->host, temp);
    if (err != ERROR_SUCCESS) {
        std::error_code ec;
        fs::remove(temp, ec);
        return err;
    }
    setHostTime(temp, time);
    if (::rename(temp.c_str(), to->host.c_str()) != 0) {
        std::error_code ec;
        fs::remove(temp, ec);
        return ERROR_ACCESS_DENIED;
    }
    return writeAttributes(to->host, attrs) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

WinError FileSystem::deleteFile(std::string_view winPath)
{
    WinError err = ERROR_SUCCESS;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists)
        return r->parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    if (r->isDirectory || (readAttributes(r->host) & kReadOnly))
        return ERROR_ACCESS_DENIED;
    std::error_code ec;
    if (!fs::remove(r->host, ec))
        return ERROR_ACCESS_DENIED;
    forgetMeta(r->host);
    return ERROR_SUCCESS;
}

WinError FileSystem::moveFile(std::string_view source, std::string_view target)
{
    WinError err = ERROR_SUCCESS;
    auto from = resolve(source, &err);
    if (!from)
        return err;
    if (!from->exists)
        return ERROR_FILE_NOT_FOUND;
    auto to = resolve(target, &err);
    if (!to)
        return err;
    if (!to->parentExists)
        return ERROR_PATH_NOT_FOUND;
    if (to->exists && to->host != from->host)
        return ERROR_ALREADY_EXISTS;
    if (from->isDirectory && (to->host.string() + "/").rfind(from->host.string() + "/", 0) == 0 && to->host != from->host)
        return ERROR_ACCESS_DENIED; // a folder cannot move into itself
    if (::rename(from->host.c_str(), to->host.c_str()) != 0)
        return ERROR_ACCESS_DENIED;
    moveMeta(from->host, to->host);
    return ERROR_SUCCESS;
}

WinError FileSystem::createDirectory(std::string_view winPath)
{
    WinError err = ERROR_SUCCESS;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (r->exists)
        return ERROR_ALREADY_EXISTS;
    if (!r->parentExists)
        return ERROR_PATH_NOT_FOUND;
    std::error_code ec;
    if (!fs::create_directory(r->host, ec))
        return ERROR_ACCESS_DENIED;
    touch(r->host);
    return ERROR_SUCCESS;
}

WinError FileSystem::removeDirectory(std::string_view winPath)
{
    WinError err = ERROR_SUCCESS;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists)
        return ERROR_FILE_NOT_FOUND;
    if (!r->isDirectory || r->path.isRoot() || (readAttributes(r->host) & kReadOnly))
        return ERROR_ACCESS_DENIED;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(r->host, ec))
        if (!isInternalHostName(entry.path().filename().string()))
            return ERROR_DIR_NOT_EMPTY;
    return removeTree(r->host); // only winsim's own side files are left in it
}

WinError FileSystem::removeTree(const fs::path& host)
{
    std::error_code ec;
    fs::remove_all(host, ec);
    if (ec)
        return ERROR_ACCESS_DENIED;
    forgetMeta(host);
    return ERROR_SUCCESS;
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
    return any ? ERROR_SUCCESS : (foldersOnly ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
}

WinError FileSystem::removeNamed(std::string_view winPath, bool folderOnly)
{
    WinError err = ERROR_SUCCESS;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->exists || (folderOnly && !r->isDirectory))
        return folderOnly ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    if (r->path.isRoot())
        return ERROR_ACCESS_DENIED;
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
    WinError err = ERROR_SUCCESS;
    auto r = resolve(winPath, &err);
    if (!r)
        return err;
    if (!r->parentExists)
        return ERROR_PATH_NOT_FOUND;
    if (r->exists && (r->isDirectory || (readAttributes(r->host) & kReadOnly)))
        return ERROR_ACCESS_DENIED;
    if (!io::writeFileAtomically(r->host, data))
        return ERROR_WRITE_FAULT;
    touch(r->host);
    return ERROR_SUCCESS;
}

WinError FileSystem::appendFile(std::string_view winPath, std::string_view data)
{
    auto existing = readFile(winPath);
    return writeFile(winPath, existing.value_or(std::string()) + std::string(data));
}

} // namespace winsim
