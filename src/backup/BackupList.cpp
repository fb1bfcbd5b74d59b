#include "backup/BackupList.h"

#include "platform/Module_ini.h"
#include "platform/SettingNumber.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

#include <algorithm>

namespace kivora::backup {
namespace {

constexpr winapi::DWORD kHiddenSystem = winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM;

bool fileExists(const std::string& path)
{
    // Through the directory search: a file, not a folder, hidden and system ones included.
    return !winapi::FindFiles(path, kHiddenSystem).empty();
}

} // namespace

std::string BootDirectory()
{
    std::string boot =
        RegGetString(winapi::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup", "bootdir");
    return boot == kRegError ? std::string() : boot;
}

std::vector<std::string> IniFilesOf(const std::string& windowsDir)
{
    std::vector<std::string> names;
    for (const auto& found : winapi::FindFiles(windowsDir + "\\*.ini", kHiddenSystem))
        names.push_back(found.name);
    return names;
}

PrivateFileList ReadPrivateFileList()
{
    PrivateFileList list;
    list.count = SettingWholeNumber(ReadIni("prvfiles", "count"));
    // The window writes keys 0 to count - 1 without gaps. A count that a
    // damaged or hand-edited file overstates must not run the loop for
    // ever: the reading stops after a run of missing keys, or at a bound
    // far beyond any list the window keeps.
    long long missingInARow = 0;
    for (long long i = 0; i < list.count; ++i) {
        if (i >= kMostPrivateFiles || missingInARow >= kMissingKeysThatEndTheList) {
            list.cut = true;
            break;
        }
        std::string path = ReadIni("prvfiles", std::to_string(i));
        if (path == kNoEntry) {
            ++missingInARow;
            continue;
        }
        missingInARow = 0;
        list.paths.push_back(std::move(path));
    }
    return list;
}

} // namespace kivora::backup

namespace kivora {

std::vector<std::string> SetBklist(const BackupSettings& settings)
{
    using namespace backup;
    const std::string windowsDir = settings.windowsDir.empty() ? GetWindowsDir() : settings.windowsDir;
    const std::string bootDir = settings.bootDir.empty() ? BootDirectory() : settings.bootDir;
    std::vector<std::string> list;

    if (!IsWindowsNT()) {
        list.push_back(windowsDir + "\\USER.DAT");
        list.push_back(windowsDir + "\\SYSTEM.DAT");
    } else if (settings.repairFiles) {
        const std::string repair = windowsDir + "\\repair";
        for (const auto& found : winapi::FindFiles(repair + "\\*.*", kHiddenSystem | winapi::FILE_ATTRIBUTE_READONLY))
            list.push_back(repair + "\\" + found.name);
    }

    if (settings.configAutoexec) {
        list.push_back(bootDir + "CONFIG.SYS");
        list.push_back(bootDir + "AUTOEXEC.BAT");
    }

    if (settings.allIni) {
        const auto names = settings.windowsIniFiles ? *settings.windowsIniFiles : IniFilesOf(windowsDir);
        for (const auto& name : names)
            list.push_back(windowsDir + "\\" + name);
    } else if (settings.winSysIni) {
        list.push_back(windowsDir + "\\WIN.INI");
        list.push_back(windowsDir + "\\SYSTEM.INI");
    }

    if (settings.privateFiles) {
        const auto paths = settings.privateFileList ? *settings.privateFileList : ReadPrivateFileList().paths;
        for (const auto& path : paths)
            if (!path.empty() && fileExists(path))
                list.push_back(path);
    }
    return list;
}

} // namespace kivora
