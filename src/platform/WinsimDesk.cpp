// The desk over winsim's Windows surface: tasks are processes of the
// machine, windows its top-level windows.
#include "platform/TaskDesk.h"

#include "winsim/api/Processes.h"
#include "winsim/api/Shell.h"

namespace kivora {
namespace {

// Task ids are the process ids the API reports and window ids are HWND values cast to
// DeskWindowId; 0 stands for no task.
class WinsimDesk : public TaskDesk {
public:
    long startProgram(const std::string& commandLine, int showMode) override
    {
        winapi::DWORD id = 0;
        // A failed start returns 0, which callers read as "did not start".
        return winapi::StartProcessA(commandLine.c_str(), showMode, &id) ? static_cast<long>(id) : 0;
    }

    long openDocument(const std::string& path) override
    {
        winapi::SHELLEXECUTEINFOA request{};
        request.cbSize = sizeof request;
        // Asks ShellExecuteExA to report the process, and returns its id, or 0 when the call
        // fails.
        request.fMask = winapi::SEE_MASK_NOCLOSEPROCESS;
        request.lpFile = path.c_str();
        request.nShow = winapi::SW_SHOWNORMAL;
        return winapi::ShellExecuteExA(&request) ? static_cast<long>(request.dwProcessId) : 0;
    }

    bool running(long task) override
    {
        winapi::DWORD code = 0;
        // A task of 0 or below is never running, and a task whose exit-code query fails counts as
        // not running.
        return task > 0 && winapi::GetExitCodeProcess(static_cast<winapi::DWORD>(task), &code) &&
               code == winapi::STILL_ACTIVE;
    }

    std::optional<unsigned long> exitCode(long task) override
    {
        winapi::DWORD code = 0;
        // Gives nullopt both while the process runs and when the query fails, so a caller cannot
        // tell these apart.
        if (task <= 0 || !winapi::GetExitCodeProcess(static_cast<winapi::DWORD>(task), &code) ||
            code == winapi::STILL_ACTIVE)
            return std::nullopt;
        return code;
    }

    std::vector<DeskWindow> windowList() override
    {
        std::vector<DeskWindow> list;
        for (winapi::HWND handle : winapi::EnumTopLevelWindows()) {
            DeskWindow window;
            window.id = reinterpret_cast<DeskWindowId>(handle);
            // Titles longer than the 256-byte buffer are cut short.
            char title[256];
            winapi::GetWindowTextA(handle, title, sizeof title);
            window.title = title;
            window.task = static_cast<long>(winapi::GetWindowThreadProcessId(handle, nullptr));
            // A window counts as modal when it has an owner, and can be activated only when it is
            // both visible and enabled.
            window.modal = winapi::GetWindow(handle, winapi::GW_OWNER) != nullptr;
            window.canActivate = winapi::IsWindowVisible(handle) && winapi::IsWindowEnabled(handle);
            if (window.task != 0) // it closed while the list was read
                list.push_back(std::move(window));
        }
        return list;
    }

    DeskWindowId activeWindow() override { return reinterpret_cast<DeskWindowId>(winapi::GetForegroundWindow()); }

    bool raiseWindow(DeskWindowId window) override
    {
        return winapi::SetForegroundWindow(reinterpret_cast<winapi::HWND>(window));
    }

    bool sendKeys(const std::string& keys) override { return winapi::TypeKeys(keys.c_str()) > 0; }
};

// The machine desk is the default; SetDesk(nullptr) puts it back.
WinsimDesk machineDesk;
TaskDesk* current = &machineDesk;

} // namespace

TaskDesk& Desk() { return *current; }

// Returns the desk that was in place so that a test can restore it afterwards.
TaskDesk* SetDesk(TaskDesk* desk)
{
    TaskDesk* before = current;
    current = desk ? desk : &machineDesk;
    return before;
}

} // namespace kivora
