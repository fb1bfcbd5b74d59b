// The changing half of FileSystem: copy, delete, rename, folders and
// whole-file writes, each with the refusals Windows makes.
#include "winsim/fs/FileSystem.h"

#include "winsim/fs/HostEntry.h"
#include "winsim/fs/MetaStore.h"
#include "winsim/fs/Wildcard.h"
#include "winsim/io/HostCalls.h"
#include "winsim/io/HostFile.h"
#include "winsim/text/CodePage.h"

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

// Moves `size` bytes from `in` to `out` at their file positions. The kernel
// copies when the file systems allow it (as cp does); otherwise the data
// goes through a fixed 1 MiB buffer, so memory never grows with the file.
WinError transfer(int in, int out, std::size_t size)
{
    auto& host = io::hostCalls();
    std::size_t moved = 0;
    bool kernelCopy = true;
    std::vector<char> buffer;
    while (moved < size) {
        // Each round asks for at most 8 MiB. If every call moves all it asks, a 20 MiB file goes
        // in rounds of 8, 8 and 4 MiB.
        const std::size_t want = std::min<std::size_t>(size - moved, std::size_t{8} << 20);
        if (kernelCopy) {
            const ssize_t n = host.copyRange(in, out, want);
            if (n > 0) {
                moved += static_cast<std::size_t>(n);
                continue;
            }
            // Returning success here relies on copyData's length check, which rejects the short
            // copy.
            if (n == 0)
                return ERROR_SUCCESS; // the source ended early; the length check tells
            if (errno == ENOSPC)
                return ERROR_DISK_FULL;
            // Only errors that say the kernel cannot copy between these two files switch to the
            // buffer, and any other error fails the copy. Once switched, the rest of the data goes
            // through the buffer.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return ERROR_WRITE_FAULT;
            kernelCopy = false;
            buffer.resize(std::size_t{1} << 20);
        }
        // Reads at most 1 MiB at a time, even when the round asked for 8 MiB.
        const ssize_t n = host.read(in, buffer.data(), std::min(want, buffer.size()));
        if (n < 0)
            return ERROR_ACCESS_DENIED;
        if (n == 0)
            return ERROR_SUCCESS;
        // A write may take fewer bytes than offered, so the loop writes the rest. A write of zero
        // bytes ends the copy with a fault, because it would otherwise loop without progress.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = host.write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w <= 0)
                return w < 0 && errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
            done += w;
        }
        moved += static_cast<std::size_t>(n);
    }
    return ERROR_SUCCESS;
}

// Copies a file's data and flushes it. A copy counts only when it is whole:
// flushed, closed without an error, and as long as the source was.
WinError copyData(const fs::path& from, const fs::path& to)
{
    auto& host = io::hostCalls();
    const int in = host.open(from.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (in < 0)
        return ERROR_ACCESS_DENIED;
    // The length to copy and to check is that of the file as it was opened.
    struct stat st {};
    ::fstat(in, &st);
    // The target is created or truncated with mode 0644. If it cannot be opened, the source is
    // closed before returning.
    const int out = host.open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        host.close(in);
        return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
    }
    WinError result = transfer(in, out, static_cast<std::size_t>(st.st_size));
    // The flush runs only when the data moved without an error.
    if (result == ERROR_SUCCESS && host.fsync(out) != 0)
        result = ERROR_WRITE_FAULT;
    // A file written and then not closed cleanly may not hold what was written.
    if (host.close(out) != 0 && result == ERROR_SUCCESS)
        result = ERROR_WRITE_FAULT;
    host.close(in);
    if (result == ERROR_SUCCESS) {
        std::error_code ec;
        // The length is compared after the close. A target shorter or longer than the source was
        // at the start turns the copy into a write fault.
        if (fs::file_size(to, ec) != static_cast<std::uintmax_t>(st.st_size) || ec)
            result = ERROR_WRITE_FAULT;
    }
    return result;
}

} // namespace

// Sets the host entry's time from the machine's clock rather than the host's.
void FileSystem::touch(const fs::path& host) const { setHostTime(host, clock_()); }

// Resolves both paths, then refuses a missing source, a folder source, a missing target folder, a
// folder target and a read-only target. With failIfExists set, any existing target is refused. The
// data goes to a temporary name and is renamed over the target, so an existing target is replaced
// only by a whole, flushed copy. The source's time and attributes go with it.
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
        // Copying a file onto itself succeeds without writing, but only after the failIfExists and
        // read-only checks above.
        if (to->host == from->host)
            return ERROR_SUCCESS;
    }
    // The source's attributes and time are read before copying. They are applied to the temporary
    // file and the target, never to the source.
    const std::uint32_t attrs = readAttributes(from->host);
    const std::time_t time = hostTime(from->host);
    const fs::path temp = io::temporaryNameFor(to->host);
    err = copyData(from->host, temp);
    if (err != ERROR_SUCCESS) {
        io::removeFile(temp);
        return err;
    }
    // The time is set before the rename, so the target never shows the time of the copy.
    setHostTime(temp, time);
    if (io::hostCalls().rename(temp.c_str(), to->host.c_str()) != 0) {
        io::removeFile(temp);
        return ERROR_ACCESS_DENIED;
    }
    // Attributes are written after the rename. If that write fails, the data is already in place,
    // but the call answers ERROR_WRITE_FAULT.
    return writeAttributes(to->host, attrs) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// A missing file gives FILE_NOT_FOUND when its folder exists and PATH_NOT_FOUND otherwise. Folders
// and read-only files are refused. After the removal, the side-file entry is dropped, so a new
// file of the same name starts without the old attributes.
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
    if (!io::removeFile(r->host))
        return ERROR_ACCESS_DENIED;
    forgetMeta(r->host);
    return ERROR_SUCCESS;
}

// A target that resolves to the source itself is allowed, and any other existing target is
// refused. Unlike deleteFile, the source's read-only attribute is not checked.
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
    // Appending "/" to both paths keeps a sibling with a longer name from counting as inside.
    // "/m/AB/" does not start with "/m/A/", so moving A to AB is allowed, while A to A/B is
    // refused.
    if (from->isDirectory && (to->host.string() + "/").rfind(from->host.string() + "/", 0) == 0 &&
        to->host != from->host)
        return ERROR_ACCESS_DENIED; // a folder cannot move into itself
    if (io::hostCalls().rename(from->host.c_str(), to->host.c_str()) != 0)
        return ERROR_ACCESS_DENIED;
    // Runs only after the host rename succeeded, so attributes never point at an entry that did
    // not move.
    moveMeta(from->host, to->host);
    return ERROR_SUCCESS;
}

// An existing entry is refused before its parent is checked, so a file of that name also gives
// ALREADY_EXISTS.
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
    if (!io::makeFolder(r->host))
        return errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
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
    // Refuses files, the drive root and read-only folders.
    if (!r->isDirectory || r->path.isRoot() || (readAttributes(r->host) & kReadOnly))
        return ERROR_ACCESS_DENIED;
    std::error_code ec;
    // Entries named isInternalHostName are skipped, so a folder that holds only those counts as
    // empty.
    for (const auto& entry : fs::directory_iterator(r->host, ec))
        if (!isInternalHostName(entry.path().filename().string()))
            return ERROR_DIR_NOT_EMPTY;
    return removeTree(r->host); // only winsim's own side files are left in it
}

// Removes the host entry with everything below it, then drops its entry from the parent folder's
// side file.
WinError FileSystem::removeTree(const fs::path& host)
{
    if (!io::removeTree(host))
        return ERROR_ACCESS_DENIED;
    forgetMeta(host);
    return ERROR_SUCCESS;
}

// The folder part keeps its trailing separator, so each match's name is appended as is:
// "C:\TMP\*.BAK" and "OLD.BAK" give "C:\TMP\OLD.BAK". The mask lets folders, hidden and system
// entries match too. When nothing matched, folders answer PATH_NOT_FOUND and files FILE_NOT_FOUND.
WinError FileSystem::removeMatches(const std::string& pattern, bool foldersOnly)
{
    const std::string folder = pattern.substr(0, text::findLastSeparator(pattern, codePage_) + 1);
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

// Removes a file or a whole folder tree by name, with no read-only or emptiness check. Only the
// drive root is refused.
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
    const std::string path(winPath);
    // Only the last component is checked for wildcards, so "C:\*\X" is taken as a name.
    if (hasWildcard(path.substr(text::findLastSeparator(path, codePage_) + 1)))
        return removeMatches(path, true);
    return removeNamed(winPath, true);
}

WinError FileSystem::deleteMatching(std::string_view pattern)
{
    const std::string path(pattern);
    if (hasWildcard(path.substr(text::findLastSeparator(path, codePage_) + 1)))
        return removeMatches(path, false);
    return removeNamed(pattern, false);
}

// Gives nullopt for a path that is unparsable, missing or a folder.
std::optional<std::string> FileSystem::readFile(std::string_view winPath) const
{
    auto r = resolve(winPath, nullptr);
    if (!r || !r->exists || r->isDirectory)
        return std::nullopt;
    return io::readFile(r->host);
}

// Replaces the whole file at once, and creates it when its folder exists. Folders and read-only
// files are refused. The side file is not touched, so a new file reads as archive, the default
// attributesIn gives to an unknown file.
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

// Reads the whole file and writes it back with the data added, so a missing file is created
// holding just the data. Refusals such as a folder or a read-only file come from writeFile.
WinError FileSystem::appendFile(std::string_view winPath, std::string_view data)
{
    auto existing = readFile(winPath);
    return writeFile(winPath, existing.value_or(std::string()) + std::string(data));
}

} // namespace winsim
