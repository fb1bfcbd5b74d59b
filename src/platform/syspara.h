#pragma once
// What the program asks about the running Windows, and the restart.
// Every answer is asked afresh; nothing is cached.
#include <string>

namespace kivora {

// The Windows directory, e.g. "C:\WINDOWS" (no trailing "\" unless a root);
// "" when Windows gives no answer.
std::string GetWindowsDir();
std::string GetSystemDir();
// The logged-on user's name; "" when there is none.
std::string GetLogonUser();
// The 8.3 form of an existing path; "" when it does not exist.
std::string GetShortPath(const std::string& path);
// 1 Windows 95/98, 2 Windows NT, 0 when the version query fails.
int GetPlatformId();
bool IsWindowsNT();
// Fills the four outputs from the version query; leaves them as they were
// when the query fails.
void GetOsVersion(int& major, int& minor, int& build, std::string& servicePack);
// Shuts Windows down in the given mode (callers pass 2, restart). On NT the
// shutdown privilege is enabled first. Failures are not reported.
void RebootWindows(int mode);

} // namespace kivora
