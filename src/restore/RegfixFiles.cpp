/*
 * Finds the boot directory from the setup key and handles the three start-up files around a
 * rebuild. The caller reads their attributes; here the files are cleared to normal, saved with
 * checks in kStartupFiles order, and given back their attributes. It also reports registry file
 * sizes.
 */
#include "restore/RegfixFiles.h"

#include "restore/regfix.h"

#include "platform/Module_ini.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

#include <vector>

namespace kivora {

std::optional<std::string> RegfixBootDirectory()
{
    const std::string bootHost = RegGetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootHost");
    // Only a bare drive root passes: "H:\" has three characters and holds ":\", while "H:\dos" is
    // longer and falls through to "bootdir".
    if (bootHost.size() == 3 && bootHost.find(":\\") != std::string::npos)
        return bootHost;
    const std::string bootDir = RegGetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootdir");
    if (bootDir.empty() || bootDir == kRegError)
        return std::nullopt;
    return bootDir;
}

namespace regfix {
namespace {

constexpr std::uint32_t kKeptAttributes = winapi::FILE_ATTRIBUTE_READONLY | winapi::FILE_ATTRIBUTE_HIDDEN |
                                          winapi::FILE_ATTRIBUTE_SYSTEM | winapi::FILE_ATTRIBUTE_ARCHIVE;

} // namespace

void MakeStartupFilesNormal(const std::string& bootDir)
{
    for (const auto& pair : kStartupFiles)
        winapi::SetFileAttributesA((bootDir + pair.live).c_str(), winapi::FILE_ATTRIBUTE_NORMAL);
}

std::optional<std::string> SaveStartupFiles(const std::string& bootDir, const StartupAttributes& attributes)
{
    std::vector<std::string> made;
    // Clears attributes on each copy finished before the failure, deletes it, and hands back the
    // failed saved name for the caller's message.
    auto undo = [&](const std::string& failed) {
        for (const auto& saved : made) {
            winapi::SetFileAttributesA(saved.c_str(), winapi::FILE_ATTRIBUTE_NORMAL);
            winapi::DeleteFileA(saved.c_str());
        }
        return failed;
    };
    for (std::size_t i = 0; i < kStartupFiles.size(); ++i) {
        const std::string live = bootDir + kStartupFiles[i].live;
        const std::string saved = bootDir + kStartupFiles[i].saved;
        // A missing live file counts as empty text. A live file that cannot be read gives nullopt,
        // so copied is false and the save stops here.
        const auto content = winapi::FileExists(live) ? winapi::ReadTextFile(live) : std::optional<std::string>("");
        // A saved copy is complete when it reads back as the live file.
        const bool copied =
            content && (winapi::FileExists(live) ? winapi::CopyFileA(live.c_str(), saved.c_str(), 0) != 0
                                                 : winapi::WriteTextFile(saved, ""));
        if (!copied || winapi::ReadTextFile(saved) != content)
            return undo(saved);
        made.push_back(saved);
        // Only read-only, hidden, system and archive carry over, so 0x27 stays 0x27. A file with
        // none of them, or with unreadable attributes, leaves the copy as the copy step made it.
        if (attributes[i] != winapi::INVALID_FILE_ATTRIBUTES && (attributes[i] & kKeptAttributes))
            winapi::SetFileAttributesA(saved.c_str(), attributes[i] & kKeptAttributes);
    }
    return std::nullopt;
}

void RestoreAttributes(const std::string& bootDir, const StartupAttributes& attributes)
{
    for (std::size_t i = 0; i < kStartupFiles.size(); ++i)
        if (attributes[i] != winapi::INVALID_FILE_ATTRIBUTES && (attributes[i] & kKeptAttributes))
            winapi::SetFileAttributesA((bootDir + kStartupFiles[i].live).c_str(), attributes[i] & kKeptAttributes);
}

std::optional<long long> RegistryFileKilobytes(const char* name)
{
    const auto bytes = winapi::FileLength(GetWindowsDir() + "\\" + name);
    if (!bytes)
        return std::nullopt;
    // Rounds down to whole kilobytes: 1,049,600 bytes gives 1025, and a file under 1024 bytes
    // gives 0.
    return static_cast<long long>(*bytes / 1024);
}

} // namespace regfix
} // namespace kivora
