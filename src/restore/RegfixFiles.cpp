#include "restore/RegfixFiles.h"

#include "restore/regfix.h"

#include "platform/Module_ini.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

namespace kivora {

std::optional<std::string> RegfixBootDirectory()
{
    const std::string bootHost = RegGetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootHost");
    if (bootHost.size() == 3 && bootHost.find(":\\") != std::string::npos)
        return bootHost;
    const std::string bootDir = RegGetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootdir");
    if (bootDir.empty() || bootDir == kRegError)
        return std::nullopt;
    return bootDir;
}

namespace regfix {

void MakeStartupFilesNormal(const std::string& bootDir)
{
    for (const auto& pair : kStartupFiles)
        winapi::SetFileAttributesA((bootDir + pair.live).c_str(), winapi::FILE_ATTRIBUTE_NORMAL);
}

std::optional<long long> RegistryFileKilobytes(const char* name)
{
    const auto bytes = winapi::FileLength(GetWindowsDir() + "\\" + name);
    if (!bytes)
        return std::nullopt;
    return static_cast<long long>(*bytes / 1024);
}

} // namespace regfix
} // namespace kivora
