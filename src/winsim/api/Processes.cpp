/*
 * Answers process and window calls from the current machine's task table. Window handles are the
 * machine's 32-bit window numbers carried inside HWND values by toHandle and fromHandle. Starting,
 * waiting and activating go to the task functions; the window queries copy one record through
 * windowRecord and read it. Failures set the last error shared with the file calls.
 */
#include "winsim/api/Processes.h"

#include "winsim/api/Files.h"
#include "winsim/machine/Machine.h"
#include "winsim/programs/KeyNotation.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <cstdint>
#include <cstring>

namespace winapi {
namespace {

HWND toHandle(winsim::WindowHandle handle) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)); }

winsim::WindowHandle fromHandle(HWND window)
{
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    // A value too wide for 32 bits becomes handle 0 rather than being cut to a number that could
    // name another window.
    return value > UINT32_MAX ? 0 : static_cast<winsim::WindowHandle>(value);
}

// The window's record, when the window exists on the current machine.
std::optional<winsim::WindowRecord> windowRecord(HWND window)
{
    auto* machine = winsim::currentMachine();
    if (!machine)
        return std::nullopt;
    const auto table = winsim::taskTable(*machine);
    const auto* record = table.window(fromHandle(window));
    // The record is copied out, so the caller keeps nothing that points into the table.
    return record ? std::optional<winsim::WindowRecord>(*record) : std::nullopt;
}

BOOL fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

} // namespace

BOOL StartProcessA(LPCSTR commandLine, INT show, DWORD* processId)
{
    auto* machine = winsim::currentMachine();
    if (!machine || !commandLine || !processId)
        return fail(ERROR_INVALID_PARAMETER);
    winsim::StartFailure failure = winsim::StartFailure::None;
    auto task = winsim::startCommandLine(*machine, commandLine, show, &failure);
    switch (failure) {
    // The task is read only when no failure was reported.
    case winsim::StartFailure::None: *processId = static_cast<DWORD>(task->id); return 1;
    case winsim::StartFailure::NoCommand: return fail(ERROR_INVALID_PARAMETER);
    case winsim::StartFailure::NoSuchProgram: return fail(ERROR_FILE_NOT_FOUND);
    case winsim::StartFailure::NotAProgram: return fail(ERROR_BAD_FORMAT);
    case winsim::StartFailure::CannotStart: break;
    }
    // CannotStart, and any outcome not listed, is reported as lack of memory.
    return fail(ERROR_NOT_ENOUGH_MEMORY);
}

BOOL GetExitCodeProcess(DWORD processId, DWORD* exitCode)
{
    auto* machine = winsim::currentMachine();
    // A null exitCode fails the same way as an unknown process; a process still running reads as
    // STILL_ACTIVE.
    auto task = machine && exitCode ? winsim::findTask(*machine, processId) : std::nullopt;
    if (!task)
        return fail(ERROR_INVALID_PARAMETER);
    *exitCode = task->ended ? task->exitCode : STILL_ACTIVE;
    return 1;
}

DWORD WaitForProcess(DWORD processId, DWORD milliseconds)
{
    auto* machine = winsim::currentMachine();
    // With no machine the wait ends at once, as if the process had already ended.
    if (!machine)
        return WAIT_OBJECT_0;
    return winsim::waitForTask(*machine, processId, std::chrono::milliseconds(milliseconds)) ? WAIT_OBJECT_0
                                                                                             : WAIT_TIMEOUT;
}

std::vector<HWND> EnumTopLevelWindows()
{
    std::vector<HWND> windows;
    if (auto* machine = winsim::currentMachine()) {
        const auto table = winsim::taskTable(*machine);
        for (const auto& w : table.windows())
            windows.push_back(toHandle(w.handle));
    }
    return windows;
}

int GetWindowTextA(HWND window, LPSTR text, int size)
{
    const auto record = windowRecord(window);
    // A missing window still gives an empty string and 0. A title "Notepad" with size 4 copies
    // "Not" and answers 3.
    if (!text || size <= 0)
        return 0;
    const std::string title = record ? record->title : std::string();
    const std::size_t length = std::min(title.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, title.data(), length);
    text[length] = '\0';
    return static_cast<int>(length);
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId)
{
    const auto record = windowRecord(window);
    // An unknown window answers 0 and also writes 0 to processId.
    const DWORD task = record ? record->task : 0;
    if (processId)
        *processId = task;
    return task;
}

HWND GetWindow(HWND window, UINT command)
{
    const auto record = windowRecord(window);
    // Only GW_OWNER is served; any other command answers null.
    if (!record || command != GW_OWNER || record->owner == 0)
        return nullptr;
    return toHandle(record->owner);
}

BOOL IsWindow(HWND window) { return windowRecord(window).has_value(); }

BOOL IsWindowVisible(HWND window)
{
    const auto record = windowRecord(window);
    return record && record->visible;
}

BOOL IsWindowEnabled(HWND window)
{
    auto* machine = winsim::currentMachine();
    if (!machine)
        return 0;
    const auto table = winsim::taskTable(*machine);
    const auto handle = fromHandle(window);
    if (!table.window(handle))
        return 0;
    // A window counts as disabled while any visible window it owns is open, as with a modal dialog
    // over it.
    for (const auto& w : table.windows())
        if (w.owner == handle && w.visible)
            return 0;
    return 1;
}

BOOL SetForegroundWindow(HWND window)
{
    auto* machine = winsim::currentMachine();
    return machine && winsim::activateWindow(*machine, fromHandle(window));
}

HWND GetForegroundWindow()
{
    auto* machine = winsim::currentMachine();
    return machine ? toHandle(winsim::taskTable(*machine).foreground()) : nullptr;
}

UINT TypeKeys(LPCSTR keys)
{
    auto* machine = winsim::currentMachine();
    auto typed = machine && keys ? winsim::parseKeyNotation(keys, machine->codePage()) : std::nullopt;
    if (!typed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An empty key string, or keys the machine did not take, answer 0 without setting an error.
    if (typed->empty() || winsim::typeKeys(*machine, *typed) == 0)
        return 0;
    // Keys, not bytes: a double-byte character is one.
    UINT count = 0;
    // Counts characters in the machine's code page: "A" followed by one double-byte character is
    // three bytes and two keys.
    for (std::size_t i = 0; i < typed->size(); i += winsim::text::charLength(*typed, i, machine->codePage()))
        ++count;
    return count;
}

} // namespace winapi
