#include "winsim/api/Shell.h"

#include "winsim/api/Files.h"
#include "winsim/machine/Machine.h"
#include "winsim/programs/Association.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace winapi {
namespace {

// ShellExecuteA's answer when it worked: any value above 32 means success,
// the values up to 32 are the SE_ERR_ codes.
constexpr HINSTANCE kShellStarted = 42;

// A desktop is there when the host shows windows for real.
bool hostHasDesktop()
{
    if (std::getenv("WINSIM_NO_DESKTOP"))
        return false;
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && std::strcmp(qpa, "offscreen") == 0)
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Hands a host path to the desktop's opener as one argument: no shell, so
// nothing in the name can turn into a command.
void openOnHost(const std::string& hostPath)
{
    const char* argv[] = {"xdg-open", hostPath.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        // xdg-open hands over and ends quickly; do not leave a zombie.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

// Starts a program of the machine; its process id goes to *processId.
HINSTANCE startProgram(winsim::Machine& machine, const std::string& path, const std::string& parameters, INT show,
                       DWORD* processId)
{
    auto task = winsim::startTask(machine, path, parameters, show);
    if (!task)
        return SE_ERR_NOASSOC;
    if (processId)
        *processId = static_cast<DWORD>(task->id);
    return kShellStarted;
}

HINSTANCE shellOpen(LPCSTR verb, LPCSTR file, LPCSTR parameters, INT show, DWORD* processId)
{
    auto* machine = winsim::currentMachine();
    if (!machine || !file || !*file)
        return SE_ERR_FNF;
    auto path = winsim::findOnSearchPath(*machine, file);
    if (!path)
        return SE_ERR_FNF;
    const std::string given = parameters ? parameters : "";
    if (winsim::isProgramFile(*machine, *path))
        return startProgram(*machine, *path, given, show, processId);
    const int cp = machine->codePage();
    machine->record("opened.log", std::string(verb && *verb ? verb : "open") + " " + winsim::text::toUtf8(*path, cp) +
                                      (given.empty() ? "" : " " + winsim::text::toUtf8(given, cp)));
    // A document that a program of the machine opens goes to that program.
    if (auto command = winsim::openCommandFor(*machine, *path)) {
        auto [program, arguments] = winsim::splitCommandLine(*command);
        auto programPath = winsim::findOnSearchPath(*machine, program);
        if (programPath && winsim::isProgramFile(*machine, *programPath))
            return startProgram(*machine, *programPath, arguments, show, processId);
    }
    if (hostHasDesktop()) {
        if (auto host = machine->files().hostPath(*path))
            openOnHost(host->string());
    }
    return kShellStarted;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, INT show)
{
    return shellOpen(verb, file, parameters, show, nullptr);
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* request)
{
    if (!request || request->cbSize != sizeof(SHELLEXECUTEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    request->dwProcessId = 0;
    DWORD started = 0;
    request->hInstApp = shellOpen(request->lpVerb, request->lpFile, request->lpParameters, request->nShow, &started);
    if (request->fMask & SEE_MASK_NOCLOSEPROCESS)
        request->dwProcessId = started;
    if (request->hInstApp <= 32) {
        SetLastError(request->hInstApp == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : ERROR_FILE_NOT_FOUND);
        return 0;
    }
    return 1;
}

int SHFileOperationA(SHFILEOPSTRUCTA* operation)
{
    auto* machine = winsim::currentMachine();
    if (!machine || !operation || !operation->pFrom)
        return ERROR_INVALID_PARAMETER;
    if (operation->wFunc != FO_DELETE || !(operation->fFlags & FOF_NOCONFIRMATION))
        return ERROR_ACCESS_DENIED;
    int status = 0;
    for (const char* name = operation->pFrom; *name; name += std::strlen(name) + 1) {
        auto error = machine->files().deleteMatching(name);
        if (error != ERROR_SUCCESS)
            status = static_cast<int>(error);
    }
    return status;
}

} // namespace winapi
