#pragma once
// The temporary folder and its emptying at every start, as the batch file
// DELTEMP.BAT holds them. On Windows 95/98 the batch file lies in the root
// of the boot drive, sets TMP and TEMP and is called from AUTOEXEC.BAT; on
// Windows NT it lies in the program folder, TMP and TEMP are the user's
// environment values in the registry, and the user's Run key starts it at
// every logon.
//
// A folder that is emptied at every start must be one that holds nothing
// else of value: drive roots, the Windows, system and program folders, the
// backup root and every folder holding one of them are refused. The batch
// lines name the folder in its short form on 95/98 (no blanks, and real-mode
// DOS knows only 8.3 names) and in quotes on NT.
#include <QString>

#include <optional>
#include <string>

namespace kivora::tuning {

// The batch file's path in capitals (C:\DELTEMP.BAT); nullopt on 95/98
// when the registry does not say which drive Windows starts from.
std::optional<std::string> DelTempBatchPath();

// Why `folder` (a Windows path without a trailing backslash) cannot be the
// temporary folder; nullopt when it can.
std::optional<QString> RefuseTempFolder(const std::string& folder, const std::string& backupRoot);

// The batch line that empties `folder` at each start.
std::string DeletionLine(const std::string& folder);

// The deletion line that runs at each start now: on 95/98 when DELTEMP.BAT
// deletes and AUTOEXEC.BAT calls it, on NT when the Run entry starts it
// ("" when the batch file names no folder). nullopt when nothing deletes.
std::optional<std::string> DeletionInEffect();

// Writes the batch file and what starts it. Returns "" when done, or what
// could not be written.
QString WriteTempFolderSetting(const std::string& folder, bool deleteAtStart);

} // namespace kivora::tuning
