/*
 * Maps the Win32 file calls and the scripting object's attribute calls onto the current machine's
 * file system. Every call fetches that file system again through files(), so a machine attached
 * later is picked up; with none, calls fail with ERROR_INVALID_PARAMETER or an empty answer. Most
 * calls pass their outcome through result(), which stores the error in a per-thread last error and
 * turns it into a BOOL.
 */
#include "winsim/api/Files.h"

#include "winsim/machine/Machine.h"
#include "winsim/api/Host.h"

#include <filesystem>

namespace winapi {
namespace {

// Each thread keeps its own value, starting at 0.
thread_local DWORD lastError = 0;

winsim::FileSystem* files()
{
    auto* machine = winsim::currentMachine();
    return machine ? &machine->files() : nullptr;
}

// A success also stores ERROR_SUCCESS, so after a good call GetLastError answers 0.
BOOL result(winsim::WinError error)
{
    lastError = static_cast<DWORD>(error);
    return error == ERROR_SUCCESS ? 1 : 0;
}

} // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

std::vector<FindData> FindFiles(const std::string& pattern, DWORD attributeMask)
{
    if (!files())
        return {};
    winsim::WinError error = ERROR_SUCCESS;
    std::vector<FindData> found;
    for (winsim::FindData& entry : files()->find(pattern, attributeMask, &error))
        found.push_back(
            {std::move(entry.name), std::move(entry.shortName), entry.attributes, entry.size, entry.writeTime});
    // Set even when the search found nothing; with no machine the last error is left as it was.
    lastError = static_cast<DWORD>(error);
    return found;
}

BOOL CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists)
{
    if (!files() || !existingFile || !newFile)
        return result(ERROR_INVALID_PARAMETER);
    const BOOL copied = result(files()->copyFile(existingFile, newFile, failIfExists != 0));
    // The report carries the source path with the copy's size on the host; the size is 0 when the
    // copy has no host path or its size cannot be read.
    if (copied) {
        const auto host = files()->hostPath(newFile);
        std::error_code ec;
        const auto size = host ? std::filesystem::file_size(*host, ec) : 0;
        ReportHostProgress({HostProgress::Kind::FileCopied, existingFile, ec ? 0 : size});
    }
    return copied;
}

BOOL DeleteFileA(LPCSTR file)
{
    return files() && file ? result(files()->deleteFile(file)) : result(ERROR_INVALID_PARAMETER);
}

BOOL MoveFileA(LPCSTR existingFile, LPCSTR newFile)
{
    if (!files() || !existingFile || !newFile)
        return result(ERROR_INVALID_PARAMETER);
    return result(files()->moveFile(existingFile, newFile));
}

BOOL CreateDirectoryA(LPCSTR path, void*)
{
    return files() && path ? result(files()->createDirectory(path)) : result(ERROR_INVALID_PARAMETER);
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    return files() && path ? result(files()->removeDirectory(path)) : result(ERROR_INVALID_PARAMETER);
}

DWORD GetFileAttributesA(LPCSTR path)
{
    // Without a machine or path the last error is not touched.
    if (!files() || !path)
        return INVALID_FILE_ATTRIBUTES;
    auto attrs = files()->attributes(path);
    if (!attrs) {
        lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_FILE_ATTRIBUTES;
    }
    // A file with no attribute bits reads as FILE_ATTRIBUTE_NORMAL; SetFileAttributesA strips that
    // bit again, so normal is stored as 0.
    return *attrs == 0 ? FILE_ATTRIBUTE_NORMAL : *attrs;
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes)
{
    if (!files() || !path)
        return result(ERROR_INVALID_PARAMETER);
    return result(files()->setAttributes(path, attributes & ~FILE_ATTRIBUTE_NORMAL));
}

std::optional<std::uint64_t> FileLength(const std::string& path)
{
    return files() ? files()->fileSize(path) : std::nullopt;
}

bool FileExists(const std::string& path) { return files() && files()->exists(path); }

std::optional<std::string> ReadTextFile(const std::string& path)
{
    return files() ? files()->readFile(path) : std::nullopt;
}

bool WriteTextFile(const std::string& path, const std::string& data)
{
    // The write's error goes to the last error; with no machine it stays as it was.
    return files() && result(files()->writeFile(path, data));
}

bool AppendTextFile(const std::string& path, const std::string& data)
{
    return files() && result(files()->appendFile(path, data));
}

std::optional<DWORD> FsoGetAttributes(const std::string& path)
{
    if (!files())
        return std::nullopt;
    auto attrs = files()->attributes(path);
    if (!attrs)
        return std::nullopt;
    return *attrs;
}

bool FsoSetAttributes(const std::string& path, DWORD attributes)
{
    // The object writes only the changeable bits; folder and volume bits are ignored.
    return files() &&
           result(files()->setAttributes(path, attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE)));
}

bool FsoDeleteFolder(const std::string& folderSpec, bool force)
{
    if (!files())
        return false;
    // Without force a read-only folder is refused; a missing folder still goes on to
    // deleteFolderForced, which gives the error.
    if (!force) {
        auto attrs = files()->attributes(folderSpec);
        if (attrs && (*attrs & FILE_ATTRIBUTE_READONLY))
            return result(ERROR_ACCESS_DENIED);
    }
    return result(files()->deleteFolderForced(folderSpec));
}

} // namespace winapi
