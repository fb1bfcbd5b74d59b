#pragma once
// What the rebuild's scheduling and finishing share: the three start-up
// files and their saved copies, and the registry sizes.
#include <array>
#include <optional>
#include <string>

namespace kivora::regfix {

struct StartupFilePair {
    const char* live;
    const char* saved;
};

// In the order in which they are saved and put back.
inline constexpr std::array<StartupFilePair, 3> kStartupFiles = {{
    {"msdos.sys", "msdos.rb_"},
    {"autoexec.bat", "autoexec.rb_"},
    {"config.sys", "config.rb_"},
}};

// Clears read-only, hidden and system on the three live files.
void MakeStartupFilesNormal(const std::string& bootDir);

// Size of a registry file of the Windows directory in whole kilobytes;
// nullopt when it is missing.
std::optional<long long> RegistryFileKilobytes(const char* name);

} // namespace kivora::regfix
