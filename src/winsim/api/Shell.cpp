#include "winsim/api/Shell.h"

#include "winsim/api/Files.h"
#include "winsim/machine/Machine.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace winapi {
namespace {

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

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, INT show)
{
    auto* machine = winsim::currentMachine();
    if (!machine || !file || !*file)
        return SE_ERR_FNF;
    auto path = winsim::findOnSearchPath(*machine, file);
    if (!path)
        return SE_ERR_FNF;
    if (winsim::isProgramFile(*machine, *path)) {
        auto task = winsim::startTask(*machine, *path, parameters ? parameters : "", show);
        return task ? 42 : SE_ERR_NOASSOC;
    }
    const int cp = machine->codePage();
    machine->record("opened.log", std::string(verb && *verb ? verb : "open") + " " + winsim::text::toUtf8(*path, cp) +
                                      (parameters && *parameters ? " " + winsim::text::toUtf8(parameters, cp) : ""));
    if (hostHasDesktop()) {
        if (auto host = machine->files().hostPath(*path))
            openOnHost(host->string());
    }
    return 42;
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
