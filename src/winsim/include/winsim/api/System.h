#pragma once
// System facts, version, user, short paths, code page, the program's own
// file, named mutexes, screen, clock, beep and the shutdown functions, with
// the Win32 contracts.
#include "winsim/api/Win32Types.h"

#include <ctime>
#include <string>

namespace winapi {

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize; // must be sizeof(OSVERSIONINFOA), 148
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
BOOL GetUserNameA(LPSTR buffer, DWORD* size);
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR buffer, DWORD size);
BOOL GetVersionExA(OSVERSIONINFOA* info);
UINT GetACP();
DWORD GetTempPathA(DWORD size, LPSTR buffer);

// The program file's full path (module NULL: the running program, as the
// machine records where it is installed). A path that does not fit is cut
// to `size` bytes without a NUL: the result is then `size` and the last
// error ERROR_INSUFFICIENT_BUFFER. Any other module: 0, ERROR_INVALID_HANDLE.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// A named mutex shared by every process of the machine, which is how a
// Windows program keeps to one copy: when a handle to a mutex of that name
// is open anywhere on the machine, the call gives a handle with the last
// error ERROR_ALREADY_EXISTS, otherwise ERROR_SUCCESS. The mutex lasts while
// any handle to it is open (CloseHandle, or the process ending). It serves
// only to tell whether the name is taken: ownership and waiting are not
// offered, so `initialOwner` changes nothing. NULL when the machine cannot
// hold the mutex (the last error says why); an unnamed mutex is refused
// (ERROR_INVALID_PARAMETER).
HANDLE CreateMutexA(void* securityAttributes, BOOL initialOwner, LPCSTR name);

// Screen size in pixels and the twips per pixel of the display.
int ScreenWidthPixels();
int ScreenHeightPixels();
int TwipsPerPixel();

// The machine's local time (seconds, broken down with gmtime).
std::time_t Now();

// Shutdown. Process tokens and privileges exist only on Windows NT; on
// Windows 95/98 these calls fail as they do there.
struct LUID {
    DWORD LowPart;
    LONG HighPart;
};
struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
};
struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];
};
inline constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x20;
inline constexpr DWORD TOKEN_QUERY = 0x08;
inline constexpr DWORD SE_PRIVILEGE_ENABLED = 2;
inline constexpr UINT EWX_LOGOFF = 0;
inline constexpr UINT EWX_SHUTDOWN = 1;
inline constexpr UINT EWX_REBOOT = 2;
inline constexpr UINT EWX_POWEROFF = 8;

HANDLE GetCurrentProcess();
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, LUID* luid);
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength);
// Closes a handle this process got (a mutex, a process token); the
// process's own pseudo-handle needs no closing. FALSE with
// ERROR_INVALID_HANDLE for anything else.
BOOL CloseHandle(HANDLE handle);
// Records the request on the machine (state/restart.log); `winsim boot`
// carries it out.
BOOL ExitWindowsEx(UINT flags, DWORD reserved);

// MessageBeep / the default beep: recorded (state/beeps.log) and sounded on
// the host's terminal bell only when asked for by WINSIM_BEEP=1.
BOOL MessageBeep(UINT type);
inline constexpr UINT MB_ICONASTERISK = 0x40; // the information sound

} // namespace winapi
