/*
 * Holds the process-wide state behind the host calls: the attached machine and the progress
 * observer, both function-local statics. AttachMachine opens a machine and makes it current; the
 * path and program calls then go through whatever machine is current.
 */
#include "winsim/api/Host.h"

#include "winsim/machine/MachineLocation.h"
#include "winsim/programs/HostLinks.h"

#include <memory>

namespace winapi {
namespace {

// The machine of this process, kept open until the process ends.
std::unique_ptr<winsim::Machine>& attached()
{
    static std::unique_ptr<winsim::Machine> machine;
    return machine;
}

// Empty until SetHostProgressObserver is called; reports made before then are dropped.
std::function<void(const HostProgress&)>& progressObserver()
{
    static std::function<void(const HostProgress&)> observer;
    return observer;
}

} // namespace

void SetHostProgressObserver(std::function<void(const HostProgress&)> observer)
{
    progressObserver() = std::move(observer);
}

void ReportHostProgress(const HostProgress& progress)
{
    if (progressObserver())
        progressObserver()(progress);
}

bool AttachMachine(const std::optional<std::filesystem::path>& folder, std::string* error)
{
    auto machine = winsim::openMachine(folder, error);
    if (!machine)
        return false;
    // The new machine becomes current before the old one is destroyed by the assignment, so the
    // current pointer never names a freed machine.
    winsim::setCurrentMachine(machine.get());
    attached() = std::move(machine);
    return true;
}

std::optional<std::filesystem::path> HostPathOf(LPCSTR winPath)
{
    auto* machine = winsim::currentMachine();
    if (!machine || !winPath)
        return std::nullopt;
    return machine->files().hostPath(winPath);
}

bool LinkHostProgram(LPCSTR winPath, const std::filesystem::path& hostProgram)
{
    auto* machine = winsim::currentMachine();
    if (!machine || !winPath)
        return false;
    return winsim::linkHostProgram(*machine, winPath, hostProgram);
}

} // namespace winapi
