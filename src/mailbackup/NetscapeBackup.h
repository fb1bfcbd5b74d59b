#pragma once
// Backup and restore of a Netscape installation, the work behind the window
// nsbk. A backup folder holds:
//   NSbkdate.bkd  the date file: "[main]", date=, Browser = Netscape,
//                 install= the Netscape folder; written last, so that it is
//                 there only beside a whole backup
//   wbbk1.reg     the export of HKEY_CURRENT_USER\Software\Netscape joined
//                 with that of the mail client's key (kMessengerKey), with
//                 one REGEDIT4 header
//   nsreg.da_     a copy of the Windows directory's nsreg.dat
//   NS.lzh        the Netscape folder packed
//   wbbk01.reg    written by a restore: wbbk1.reg with the folder rewritten
#include "mailbackup/MailOutcome.h"

#include <functional>
#include <string>

class QWidget;

namespace kivora::mailbackup {

inline constexpr const char* kNetscapeDateFile = "NSbkdate.bkd";
inline constexpr const char* kNetscapeKey = "HKEY_CURRENT_USER\\Software\\Netscape";
inline constexpr const char* kMessengerKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Clients\\Mail\\Netscape Messenger";

// The Netscape folder of this machine, from the Install Directory of
// HKEY_CURRENT_USER\Software\Netscape\Netscape Navigator\Main; "" when it
// cannot be told (no value, no folder naming Netscape, or no such folder).
std::string InstalledNetscapeFolder();

// Backs the Netscape folder up into `backupFolder` (made when missing, one
// level).
MailOutcome BackupNetscape(const std::string& netscapeFolder, const std::string& backupFolder);

struct NetscapeRestore {
    std::string backupFolder; // with its trailing backslash
    std::string oldFolder;    // the backup's install=
    std::string newFolder;    // where to restore (a full path)
    QWidget* window = nullptr;
    // Asks a Yes/No question; true on Yes.
    std::function<bool(const QString&)> ask;
};

// The text of the question before the present nsreg.dat is replaced.
QString OverwriteRegistryFileQuestion();

// Rewrites the export for the new folder (wbbk01.reg), unpacks the archive
// there, has the registry editor import the export, and only then writes
// nsreg.dat (the one it replaces kept as nsreg.bak). When the new folder's
// path has another length than the old one and nsreg.dat names the old
// one, nsreg.dat stays as it is and the outcome says so.
MailOutcome RestoreNetscape(const NetscapeRestore& request);

} // namespace kivora::mailbackup
