#pragma once
// The program's entry in the per-user Run list of Windows.
#include <string>

namespace kivora {

// The Run entry's key under HKEY_CURRENT_USER; its value is named AppExeName().
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Switches the Run entry for these switches ("/auto", "/auto /close",
// "/nop"): deletes it when it already names the program with these switches,
// otherwise (re)writes it. Answers whether the entry is there afterwards.
bool StartupToggle(const std::string& switches);

} // namespace kivora
