#pragma once
// Makes another INI-format file (SYSTEM.INI, a function file) the current
// INI file for a while and sets the one before back when it goes, however
// the code in between leaves.
#include "platform/Module_ini.h"

#include <string>

namespace kivora {

class IniFileScope {
public:
    explicit IniFileScope(const std::string& file) : kept_(CurrentIniFile()) { SetCurrentIniFile(file); }
    ~IniFileScope() { SetCurrentIniFile(kept_); }
    IniFileScope(const IniFileScope&) = delete;
    IniFileScope& operator=(const IniFileScope&) = delete;

private:
    std::string kept_;
};

} // namespace kivora
