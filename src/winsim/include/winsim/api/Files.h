#pragma once
// The file services a Windows program gets from the system and its runtime:
// directory search with attribute filters, copy, delete, rename, folders,
// attributes, whole text files, and the scripting file-system object's
// attributes and forced folder deletion. All on the current machine.
#include "winsim/api/Win32Types.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace winapi {

// The error of the last failed call on this thread, as GetLastError.
DWORD GetLastError();
void SetLastError(DWORD error);

// One entry a directory search found.
struct FindData {
    std::string name;      // long name, bytes in the code page
    std::string shortName; // its 8.3 form
    DWORD attributes = 0;  // FILE_ATTRIBUTE_* (0 for a file with none)
    std::uint64_t size = 0;
    std::time_t writeTime = 0; // the machine's local time, read with gmtime
};

// Directory search as FindFirstFile does it: the entries of the pattern's
// folder whose long or short name matches its last part ('*' and '?'),
// sorted by name without regard to case. Normal files always; hidden,
// system and folders only when the mask holds their bits.
std::vector<FindData> FindFiles(const std::string& pattern, DWORD attributeMask);

BOOL CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists);
BOOL DeleteFileA(LPCSTR file);
BOOL MoveFileA(LPCSTR existingFile, LPCSTR newFile);
BOOL CreateDirectoryA(LPCSTR path, void* securityAttributes);
BOOL RemoveDirectoryA(LPCSTR path);
DWORD GetFileAttributesA(LPCSTR path); // INVALID_FILE_ATTRIBUTES when missing
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);
// Size of a file, nullopt when it does not exist.
std::optional<std::uint64_t> FileLength(const std::string& path);
bool FileExists(const std::string& path); // files and folders

// Whole text files (bytes in the code page); writes are atomic.
std::optional<std::string> ReadTextFile(const std::string& path);
bool WriteTextFile(const std::string& path, const std::string& data);
bool AppendTextFile(const std::string& path, const std::string& data);

// Scripting.FileSystemObject: File/Folder.Attributes and DeleteFolder(path, force).
std::optional<DWORD> FsoGetAttributes(const std::string& path);
bool FsoSetAttributes(const std::string& path, DWORD attributes);
bool FsoDeleteFolder(const std::string& folderSpec, bool force);

} // namespace winapi
