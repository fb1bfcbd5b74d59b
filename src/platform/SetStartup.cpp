#include "platform/SetStartup.h"

#include "platform/AppInfo.h"
#include "platform/Module_ini.h"

namespace kivora {

bool StartupToggle(const std::string& switches)
{
    const std::string name = AppExeName();
    // kRegError ("err") when there is no entry; it then names neither the program nor
    // (in practice) the switches.
    const std::string present = RegGetString(winapi::HKEY_CURRENT_USER, kRunKey, name);

    // Plain, case-sensitive substring tests: "/auto" is found inside
    // "/auto /close", so that entry counts as this one.
    if (present.find(name) != std::string::npos && present.find(switches) != std::string::npos) {
        RegDeleteValue(winapi::HKEY_CURRENT_USER, kRunKey, name);
        return false;
    }
    RegSetString(winapi::HKEY_CURRENT_USER, kRunKey, name, AppPath() + "\\" + name + " " + switches);
    return true;
}

} // namespace kivora
