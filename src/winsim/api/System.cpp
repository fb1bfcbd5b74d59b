/*
 * Implements Win32 system calls on top of the current simulated machine: each function looks the
 * machine up anew and answers from its facts, files, environment and logs, failing or falling back
 * to fixed defaults when no machine is set. Mutex handles live in one locked, process-wide table,
 * and the process token is a single fixed address. On Windows NT a restart needs a strict order:
 * OpenProcessToken, LookupPrivilegeValueA, then AdjustTokenPrivileges enabling the shutdown
 * privilege, so that ExitWindowsEx finds it granted on the same machine. Restarts, privilege steps
 * and beeps are only written to the machine's logs.
 */
#include "winsim/api/System.h"

#include "winsim/api/Files.h"
#include "winsim/machine/Machine.h"
#include "winsim/machine/NamedMutex.h"
#include "winsim/programs/DosEnvironment.h"
#include "winsim/text/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace winapi {
namespace {

// Looked up on every call, so each function sees whichever machine is current at that moment, and
// null when none is.
winsim::Machine* machine() { return winsim::currentMachine(); }

// The local identifier Windows NT gives the shutdown privilege.
constexpr DWORD kShutdownPrivilegeLuid = 19;

// Copies a text into a caller's buffer the way the directory functions do:
// the length without the NUL when it fits, else the size needed with the NUL.
UINT copyOut(const std::string& text, LPSTR buffer, UINT size)
{
    // `size <= text.size()` means there is no room for the NUL. Example: "C:\WINDOWS" is 10
    // characters, so size 10 returns 11 and copies nothing, while size 11 copies it and returns
    // 10.
    if (!buffer || size <= text.size())
        return static_cast<UINT>(text.size() + 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<UINT>(text.size());
}

// A handle that stands for this process's access token.
int tokenTag;

// The mutex handles this process holds, numbered apart from the token.
class MutexHandles {
public:
    // Handles step by 4 from 0x1000, so the first is 0x1004; next_ only grows, so a closed
    // handle's number is not given out again.
    HANDLE add(std::unique_ptr<winsim::NamedMutex> mutex)
    {
        std::lock_guard lock(guard_);
        next_ += 4;
        HANDLE handle = reinterpret_cast<HANDLE>(next_);
        mutexes_[handle] = std::move(mutex);
        return handle;
    }
    // Erasing destroys the owned NamedMutex; false for an unknown handle lets CloseHandle report
    // it as invalid.
    bool close(HANDLE handle)
    {
        std::lock_guard lock(guard_);
        return mutexes_.erase(handle) > 0;
    }

private:
    std::mutex guard_;
    std::map<HANDLE, std::unique_ptr<winsim::NamedMutex>> mutexes_;
    std::intptr_t next_ = 0x1000;
};

// Built on first use; the lock inside keeps calls from several threads from interleaving on the
// map or counter.
MutexHandles& mutexHandles()
{
    static MutexHandles table;
    return table;
}
// The machine on which this process has enabled its shutdown privilege
// (Windows NT asks for it before a restart); null when not enabled.
const winsim::Machine* shutdownPrivilegeEnabledOn = nullptr;

} // namespace

// Returns 0 without a machine; otherwise follows copyOut's sizing rule.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    return machine() ? copyOut(machine()->facts().windowsDir, buffer, size) : 0;
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size)
{
    return machine() ? copyOut(machine()->facts().systemDir, buffer, size) : 0;
}

// Unlike copyOut, *size counts the NUL both on success and on shortfall: for "ADMIN" it becomes 6
// either way.
BOOL GetUserNameA(LPSTR buffer, DWORD* size)
{
    if (!machine() || !size)
        return 0;
    const std::string& name = machine()->facts().userName;
    if (name.empty()) {
        SetLastError(ERROR_NO_SUCH_USER); // nobody logged on
        return 0;
    }
    // A null buffer is treated like one that is too small, so callers can ask for the size first.
    if (!buffer || *size <= name.size()) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    *size = static_cast<DWORD>(name.size() + 1);
    return 1;
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR buffer, DWORD size)
{
    if (!machine() || !longPath)
        return 0;
    // An empty answer from the file layer is reported as a missing file.
    std::string shortPath = machine()->files().shortPath(longPath);
    if (shortPath.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    return copyOut(shortPath, buffer, size);
}

// Only the exact structure size is accepted; any other size fails with ERROR_INVALID_PARAMETER.
BOOL GetVersionExA(OSVERSIONINFOA* info)
{
    if (!machine() || !info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto& f = machine()->facts();
    info->dwMajorVersion = static_cast<DWORD>(f.majorVersion);
    info->dwMinorVersion = static_cast<DWORD>(f.minorVersion);
    // Windows 95/98 keep the version in the build number's high word.
    info->dwPlatformId = static_cast<DWORD>(f.platformId);
    // Example of the packed form: version 4.10 with build 1998 gives 0x04000000 | 0x000A0000 |
    // 0x7CE = 0x040A07CE.
    info->dwBuildNumber = info->dwPlatformId == VER_PLATFORM_WIN32_NT
                              ? static_cast<DWORD>(f.buildNumber)
                              : static_cast<DWORD>((f.majorVersion << 24) | (f.minorVersion << 16) | f.buildNumber);
    // Zeroing first and copying at most 127 bytes leaves the field NUL-terminated even when the
    // service pack text is longer.
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::strncpy(info->szCSDVersion, f.servicePack.c_str(), sizeof info->szCSDVersion - 1);
    return 1;
}

// Falls back to 1252 when no machine is set.
UINT GetACP() { return machine() ? static_cast<UINT>(machine()->codePage()) : 1252; }

// Only a null module, the running program, is known. When the path does not fit, exactly size
// bytes are copied with no NUL and size is returned.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if (module || !machine() || !fileName) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::string& path = machine()->facts().programPath;
    // Strictly less than size leaves room for the NUL; a 20-character path needs size 21.
    if (path.size() < size) {
        std::memcpy(fileName, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    std::memcpy(fileName, path.data(), size);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

// Each call returns a new handle even for an existing name, so callers tell a second instance
// apart only by GetLastError.
HANDLE CreateMutexA(void*, BOOL, LPCSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!machine()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    bool existed = false;
    winsim::WinError error = ERROR_SUCCESS;
    auto mutex = winsim::NamedMutex::open(*machine(), name, &existed, &error);
    if (!mutex) {
        SetLastError(static_cast<DWORD>(error));
        return nullptr;
    }
    HANDLE handle = mutexHandles().add(std::move(mutex));
    // The last error is set on success too, so an older error never lingers after a new mutex.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    if (!machine())
        return 0;
    // TMP, then TEMP, of the environment the last restart set up; before
    // the first restart, the folder a new machine's start-up files name.
    const auto environment = winsim::DosEnvironment::load(*machine());
    // TMP is used whenever present; TEMP is consulted only when TMP is absent, and an empty result
    // falls to the built-in folder.
    std::string temp = environment.get("TMP").value_or(environment.get("TEMP").value_or(""));
    if (temp.empty())
        temp = machine()->isWindowsNT() ? "C:\\TEMP" : machine()->facts().windowsDir + "\\TEMP";
    // The check goes through the code page because in 932 a byte 0x5C may be the second byte of a
    // double-byte character rather than a backslash.
    if (!winsim::text::endsWithBackslash(temp, machine()->codePage()))
        temp += '\\';
    return copyOut(temp, buffer, size);
}

// Without a machine these report 1024×768 pixels and 15 twips per pixel.
int ScreenWidthPixels() { return machine() ? machine()->facts().screenWidth : 1024; }
int ScreenHeightPixels() { return machine() ? machine()->facts().screenHeight : 768; }
int TwipsPerPixel() { return machine() ? machine()->facts().twipsPerPixel : 15; }

// Falls back to the host's clock when no machine is set.
std::time_t Now() { return machine() ? machine()->clock().now() : std::time(nullptr); }

// The -1 pseudo-handle; CloseHandle accepts it and it stays usable afterwards.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

// Every successful call hands out the same token address. The access mask is logged in hex, e.g.
// TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY logs "access=0x28".
BOOL OpenProcessToken(HANDLE, DWORD access, HANDLE* token)
{
    if (!machine() || !machine()->isWindowsNT() || !token) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED); // as on Windows 95/98
        return 0;
    }
    machine()->record(
        "restart.log", "OpenProcessToken access=0x" + [&] {
            char b[16];
            std::snprintf(b, sizeof b, "%X", access);
            return std::string(b);
        }());
    *token = &tokenTag;
    return 1;
}

BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, LUID* luid)
{
    if (!machine() || !machine()->isWindowsNT() || !luid || !name) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    // A non-empty system name is refused; a null or empty one means the local system.
    if (systemName && *systemName) {
        SetLastError(RPC_S_SERVER_UNAVAILABLE); // only the local system is known here
        return 0;
    }
    // SeShutdownPrivilege is the only privilege name that resolves.
    if (std::strcmp(name, "SeShutdownPrivilege") != 0) {
        SetLastError(ERROR_NO_SUCH_PRIVILEGE);
        return 0;
    }
    luid->LowPart = kShutdownPrivilegeLuid;
    luid->HighPart = 0;
    machine()->record("restart.log", "LookupPrivilegeValue SeShutdownPrivilege");
    return 1;
}

// The grant is recorded only for exactly one entry carrying the shutdown LUID with
// SE_PRIVILEGE_ENABLED and disableAll false. Any other request still returns 1 and leaves an
// earlier grant in place.
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD, TOKEN_PRIVILEGES*, DWORD*)
{
    if (!machine() || !machine()->isWindowsNT() || token != &tokenTag || !newState) {
        // On NT a bad token or null state is ERROR_INVALID_HANDLE; elsewhere the whole call is
        // unsupported.
        SetLastError(machine() && machine()->isWindowsNT() ? ERROR_INVALID_HANDLE : ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    bool enabled = !disableAll && newState->PrivilegeCount == 1 &&
                   newState->Privileges[0].Luid.LowPart == kShutdownPrivilegeLuid &&
                   (newState->Privileges[0].Attributes & SE_PRIVILEGE_ENABLED);
    if (enabled)
        shutdownPrivilegeEnabledOn = machine();
    machine()->record("restart.log",
                      std::string("AdjustTokenPrivileges SeShutdownPrivilege ") + (enabled ? "enabled" : "unchanged"));
    return 1;
}

BOOL CloseHandle(HANDLE handle)
{
    // The process pseudo-handle and the token always close successfully and remain valid
    // afterwards; mutex handles are removed from the table.
    if (handle == GetCurrentProcess() || handle == &tokenTag || mutexHandles().close(handle))
        return 1;
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

BOOL ExitWindowsEx(UINT flags, DWORD)
{
    if (!machine())
        return 0;
    // Comparing machine pointers means a grant made while another machine was current does not
    // count.
    if (machine()->isWindowsNT() && shutdownPrivilegeEnabledOn != machine()) {
        SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        machine()->record("restart.log", "ExitWindowsEx refused: shutdown privilege not held");
        return 0;
    }
    // Reboot wins over shutdown, and zero flags mean logoff: flags 3 (SHUTDOWN|REBOOT) log
    // "restart". The request is only logged; nothing is shut down here.
    const char* what = (flags & EWX_REBOOT)                      ? "restart"
                       : (flags & (EWX_SHUTDOWN | EWX_POWEROFF)) ? "shutdown"
                                                                 : "logoff";
    machine()->record("restart.log", std::string("ExitWindowsEx ") + what + " flags=" + std::to_string(flags));
    return 1;
}

BOOL MessageBeep(UINT type)
{
    if (machine())
        machine()->record("beeps.log", "beep " + std::to_string(type));
    // The host bell sounds only when WINSIM_BEEP is exactly "1"; the call returns 1 either way.
    if (const char* bell = std::getenv("WINSIM_BEEP"); bell && std::strcmp(bell, "1") == 0)
        std::fputc('\a', stderr);
    return 1;
}

} // namespace winapi
