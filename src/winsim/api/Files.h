#pragma once
// The file services a Windows program gets from the system and its runtime:
// directory search with attribute filters, copy, delete, rename, folders,
// attributes, whole text files, and the scripting file-system object's
// attributes and forced folder deletion. All on the current machine.
#include "winsim/api/Win32Types.h"
#include "winsim/fs/FileSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace winapi {

// The error of the last failed call on this thread, as GetLastError.
DWORD GetLastError();
void SetLastError(DWORD error);

// Directory search as the runtime's Dir does it: normal files always;
// hidden, system and folders only when the mask holds their bits.
std::vector<winsim::FindData> FindFiles(const std::string& pattern, DWORD attributeMask);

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
