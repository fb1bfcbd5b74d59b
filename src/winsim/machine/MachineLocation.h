#pragma once
// Which machine a command works on: --machine DIR, else $WINSIM_MACHINE,
// else the default machine under ${XDG_DATA_HOME:-~/.local/share}/winsim/,
// made (Windows 98 SE, Japanese) the first time it is needed.
#include "winsim/machine/Machine.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace winsim {

std::filesystem::path machineFolder(const std::optional<std::filesystem::path>& option);
bool isDefaultMachineFolder(const std::filesystem::path& folder);

// Opens the machine; the default machine is created first when missing.
std::unique_ptr<Machine> openMachine(const std::optional<std::filesystem::path>& option, std::string* error);

} // namespace winsim
