#pragma once
// Where the backup list's groups come from when the main window does not
// hand them over: the boot directory, the INI files of the Windows
// directory, and the private-file list in the settings file.
#include <string>
#include <vector>

namespace kivora::backup {

// The registry's "bootdir" (a drive root with its backslash, "C:\").
std::string BootDirectory();
// The names of every "*.ini" file of a folder, hidden and system ones
// included, in name order (what the main window's File1 shows).
std::vector<std::string> IniFilesOf(const std::string& windowsDir);
// "prvfiles": "count" entries 0 to count - 1, as stored; a count that is
// missing, 0 or negative gives none.
std::vector<std::string> ReadPrivateFileList();
// The leading decimal number of a setting's text (blanks skipped); 0 when
// the text does not start with one, as the settings are read everywhere.
long LeadingNumber(const std::string& text);

} // namespace kivora::backup
