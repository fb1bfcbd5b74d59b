#include "platform/syspara.h"

#include "winsim/api/System.h"

#include <array>
#include <cstring>

namespace kivora {

namespace {

constexpr unsigned kBufferSize = 256;

// The text of a 256-byte answer buffer, up to its first NUL.
std::string untilNul(const std::array<char, kBufferSize>& buffer)
{
    return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

bool queryVersion(winapi::OSVERSIONINFOA& info)
{
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    return winapi::GetVersionExA(&info) != 0;
}

} // namespace

std::string GetWindowsDir()
{
    std::array<char, kBufferSize> buffer{};
    winapi::GetWindowsDirectoryA(buffer.data(), kBufferSize);
    return untilNul(buffer);
}

std::string GetSystemDir()
{
    std::array<char, kBufferSize> buffer{};
    winapi::GetSystemDirectoryA(buffer.data(), kBufferSize);
    return untilNul(buffer);
}

std::string GetLogonUser()
{
    std::array<char, kBufferSize> buffer{};
    winapi::DWORD size = kBufferSize;
    winapi::GetUserNameA(buffer.data(), &size);
    return untilNul(buffer);
}

std::string GetShortPath(const std::string& path)
{
    std::array<char, kBufferSize> buffer{};
    const winapi::DWORD length = winapi::GetShortPathNameA(path.c_str(), buffer.data(), kBufferSize);
    // A length at or above the buffer size is the size that would have been
    // needed: nothing usable was written.
    if (length == 0 || length >= kBufferSize)
        return {};
    return std::string(buffer.data(), length);
}

int GetPlatformId()
{
    winapi::OSVERSIONINFOA info;
    return queryVersion(info) ? static_cast<int>(info.dwPlatformId) : 0;
}

bool IsWindowsNT() { return (GetPlatformId() & 2) != 0; }

void GetOsVersion(int& major, int& minor, int& build, std::string& servicePack)
{
    winapi::OSVERSIONINFOA info;
    if (!queryVersion(info))
        return;
    major = static_cast<int>(info.dwMajorVersion);
    minor = static_cast<int>(info.dwMinorVersion);
    build = static_cast<int>(info.dwBuildNumber);
    servicePack.assign(info.szCSDVersion, ::strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
}

void RebootWindows(int mode)
{
    if (IsWindowsNT()) {
        // Windows NT refuses a shutdown from a process that has not enabled
        // its shutdown privilege. A failing step is not examined: the
        // restart request below is made in any case.
        winapi::HANDLE token = nullptr;
        winapi::OpenProcessToken(winapi::GetCurrentProcess(), winapi::TOKEN_ADJUST_PRIVILEGES | winapi::TOKEN_QUERY,
                                 &token);
        winapi::TOKEN_PRIVILEGES privileges{};
        winapi::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = winapi::SE_PRIVILEGE_ENABLED;
        winapi::TOKEN_PRIVILEGES previous{};
        static_assert(sizeof previous == 16);
        winapi::DWORD returned = 0;
        winapi::AdjustTokenPrivileges(token, 0, &privileges, sizeof previous, &previous, &returned);
    }
    winapi::ExitWindowsEx(static_cast<winapi::UINT>(mode), 0);
}

} // namespace kivora
