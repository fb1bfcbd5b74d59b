#pragma once
// The shell: opening a document, folder or program with its default action,
// and the file-operation request (deletion).
#include "winsim/api/Win32Types.h"

namespace winapi {

inline constexpr INT SW_HIDE = 0;
inline constexpr INT SW_SHOWNORMAL = 1;
inline constexpr INT SW_SHOWMINIMIZED = 2;
inline constexpr INT SW_MINIMIZEDNOFOCUS = 6;

inline constexpr HINSTANCE SE_ERR_FNF = 2;
inline constexpr HINSTANCE SE_ERR_PNF = 3;
inline constexpr HINSTANCE SE_ERR_NOASSOC = 31;

// Opens `file` (a path, or a program name found on the search path: the
// Windows, system and command folders). Programs of the machine start as
// processes (Processes.h). A document whose type the registry gives an open
// command to a program of the machine (HKEY_CLASSES_ROOT\.EXT, then the
// class's shell\open\command, such as regedit.exe "%1" for .reg files) is
// opened by starting that program; other documents and folders open with the
// host's application when the host has a desktop. Every opening of a
// document or folder is recorded in state/opened.log. Returns a number
// greater than 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);

inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x40;

// The request of ShellExecuteExA. Where Windows hands back a process handle
// (hProcess) the machine hands back the process id: dwProcessId is the
// process the opening started (with SEE_MASK_NOCLOSEPROCESS), 0 when it
// started none (a document opened on the host, or only recorded).
struct SHELLEXECUTEINFOA {
    DWORD cbSize; // sizeof(SHELLEXECUTEINFOA)
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    INT nShow;
    HINSTANCE hInstApp; // the answer ShellExecuteA would give
    DWORD dwProcessId;
};

// ShellExecuteA with the process it started. FALSE when hInstApp is 32 or
// less (ERROR_FILE_NOT_FOUND, ERROR_NO_ASSOCIATION ...) or the request is
// not whole (ERROR_INVALID_PARAMETER).
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* request);

inline constexpr UINT FO_MOVE = 1;
inline constexpr UINT FO_COPY = 2;
inline constexpr UINT FO_DELETE = 3;
inline constexpr UINT FO_RENAME = 4;
inline constexpr WORD FOF_SILENT = 0x4;
inline constexpr WORD FOF_NOCONFIRMATION = 0x10;
inline constexpr WORD FOF_ALLOWUNDO = 0x40;

struct SHFILEOPSTRUCTA {
    HWND hwnd;
    UINT wFunc;
    LPCSTR pFrom; // names, each ended by a NUL, the list by a second NUL
    LPCSTR pTo;
    WORD fFlags;
    BOOL fAnyOperationsAborted;
    void* hNameMappings;
    LPCSTR lpszProgressTitle;
};

// Carries out FO_DELETE (the only operation the machine offers): each name,
// a file, a folder with everything below it, or a pattern. Without
// FOF_NOCONFIRMATION a real shell would ask; here the request is then
// refused, since nobody could answer. Returns 0 on success.
int SHFileOperationA(SHFILEOPSTRUCTA* operation);

} // namespace winapi
