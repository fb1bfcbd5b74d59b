#pragma once
// Makes a new simulated machine from the templates in data/machines/:
// the facts, drive C: with Windows, its registry hives, INI and start-up
// files, the built-in programs, and the installed program with the files
// delivered with it (data/program/).
#include <filesystem>
#include <string>

namespace winsim {

class MachineBuilder {
public:
    // os: win98 | win95 | nt4; language: ja | en. Fails if `folder` already
    // holds a machine.
    static bool create(const std::filesystem::path& folder, const std::string& os, const std::string& language,
                       std::string* error);

    // Adds the desktop of Internet Explorer's desktop update to a machine:
    // the Components key whose GeneralFlags says that it is on, the
    // Quick Launch folder named by GrpConv\MapGroups, and the desktop's page
    // Desktop.htt beside it (hidden and system), which places the machine's
    // wallpaper in the middle of the screen.
    static bool addActiveDesktop(const std::filesystem::path& folder, std::string* error);

    // The folder that holds machines/ and program/ (WINSIM_DATA overrides
    // the one built in).
    static std::filesystem::path dataFolder();
};

} // namespace winsim
