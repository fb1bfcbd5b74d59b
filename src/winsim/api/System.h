#pragma once
// System facts, version, user, short paths, code page, screen, clock, beep
// and the shutdown functions, with the Win32 contracts.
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

// Screen size in pixels and the twips per pixel of the display.
int ScreenWidthPixels();
int ScreenHeightPixels();
int TwipsPerPixel();

// The machine's local time (seconds, broken down with gmtime).
std::time_t Now();

// Shutdown. Process tokens and privileges exist only on Windows NT; on
// Windows 95/98 these calls fail as they do there.
using HANDLE = void*;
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
BOOL CloseHandle(HANDLE handle);
// Records the request on the machine (state/restart.log); `winsim boot`
// carries it out.
BOOL ExitWindowsEx(UINT flags, DWORD reserved);

// MessageBeep / the default beep: recorded (state/beeps.log) and sounded on
// the host's terminal bell only when asked for by WINSIM_BEEP=1.
BOOL MessageBeep(UINT type);
inline constexpr UINT MB_ICONASTERISK = 0x40; // the information sound

} // namespace winapi
