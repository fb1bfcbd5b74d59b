#pragma once
// What the rebuild's scheduling and finishing share: the three start-up
// files and their saved copies, and the registry sizes.
#include <array>
#include <cstdint>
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

// The DOS attributes of the three files, in table order.
using StartupAttributes = std::array<std::uint32_t, kStartupFiles.size()>;

// Clears read-only, hidden and system on the three live files.
void MakeStartupFilesNormal(const std::string& bootDir);

// Copies each live file to its saved copy and checks the copy holds the
// whole file; the copy gets the attributes the live file had
// (`attributes`, in table order), so that they come back with it. A live
// file that does not exist is saved as an empty file. When one cannot be
// saved, the copies made here are removed and its saved name returned.
std::optional<std::string> SaveStartupFiles(const std::string& bootDir, const StartupAttributes& attributes);
// Gives the live files the attributes they had (INVALID_FILE_ATTRIBUTES: left alone).
void RestoreAttributes(const std::string& bootDir, const StartupAttributes& attributes);

// Size of a registry file of the Windows directory in whole kilobytes;
// nullopt when it is missing.
std::optional<long long> RegistryFileKilobytes(const char* name);

} // namespace kivora::regfix
