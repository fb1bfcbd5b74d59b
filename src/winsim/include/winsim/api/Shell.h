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
// tasks; documents and folders open with the host's application when the
// host has a desktop, and every opening is recorded in state/opened.log.
// Returns a number greater than 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);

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
