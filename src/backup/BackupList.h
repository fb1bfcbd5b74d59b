#pragma once
// The backup list: which files the next run copies, and where its groups
// come from when the main window does not hand them over (the boot
// directory, the INI files of the Windows directory, the private-file list
// in the settings file).
#include "backup/BackupSettings.h"

#include <string>
#include <vector>

namespace kivora {

// The backup list (Bkfile): one full path per file the next run copies, in
// order. The main window shows it and its size in Fcount.
std::vector<std::string> SetBklist(const BackupSettings& settings);

} // namespace kivora

namespace kivora::backup {

// The registry's "bootdir" (a drive root with its backslash, "C:\").
std::string BootDirectory();
// The names of every "*.ini" file of a folder, hidden and system ones
// included, in name order (what the main window's File1 shows).
std::vector<std::string> IniFilesOf(const std::string& windowsDir);
// Where reading "prvfiles" stops when its count says more than it holds.
inline constexpr long long kMostPrivateFiles = 100000;
inline constexpr long long kMissingKeysThatEndTheList = 64;

struct PrivateFileList {
    std::vector<std::string> paths; // the entries that exist, in key order
    long long count = 0;            // what "count" said
    bool cut = false;               // the reading stopped before count keys
};

// "prvfiles": "count" entries 0 to count - 1, as stored; the count reads as
// every setting does (SettingWholeNumber); missing, 0 or negative gives none.
// Missing keys are passed over; kMissingKeysThatEndTheList of them in a row,
// or kMostPrivateFiles keys, end the reading (`cut`).
PrivateFileList ReadPrivateFileList();

} // namespace kivora::backup
