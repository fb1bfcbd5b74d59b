/*
 * Decides which folder a command's machine lives in and opens it. The option wins first, then
 * WINSIM_MACHINE, then the default folder. A missing machine is created as Windows 98 in Japanese
 * only when the chosen folder equals the default path.
 */
#include "winsim/machine/MachineLocation.h"

#include "winsim/machine/MachineBuilder.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace winsim {
namespace {

fs::path defaultFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty XDG_DATA_HOME counts as unset, and if HOME is missing as well, /tmp is used in its
    // place.
    fs::path base =
        xdg && *xdg ? fs::path(xdg) : fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") / ".local" / "share";
    return base / "winsim" / "default";
}

} // namespace

fs::path machineFolder(const std::optional<fs::path>& option)
{
    if (option)
        return *option;
    if (const char* env = std::getenv("WINSIM_MACHINE"); env && *env)
        return env;
    return defaultFolder();
}

// This is a plain path comparison, so a differently written path to the same folder does not count
// as the default.
bool isDefaultMachineFolder(const fs::path& folder) { return folder == defaultFolder(); }

std::unique_ptr<Machine> openMachine(const std::optional<fs::path>& option, std::string* error)
{
    fs::path folder = machineFolder(option);
    if (!fs::exists(folder / "machine.txt") && isDefaultMachineFolder(folder)) {
        if (!MachineBuilder::create(folder, "win98", "ja", error))
            return nullptr;
    }
    return Machine::open(folder, error);
}

} // namespace winsim
