#pragma once
// Backup and restore of Outlook Express, the work behind the window olbk.
// Two layouts: type 1, one store for the machine's user, named by Store Root
// under HKEY_USERS\.DEFAULT\Software\Microsoft\Outlook Express; type 0,
// identities under HKEY_CURRENT_USER\Identities, each with a Store Root
// relative to %UserProfile%. A backup folder holds:
//   OLdate.bkd   the date file: "[main]", date=, install= the store folder,
//                UserID= the identity ("err" for type 1), InsType=; last
//   OLbk1.reg    type 0: the export of HKEY_CURRENT_USER\Identities; type 1:
//                that of ...\Internet Account Manager joined with that of
//                HKEY_USERS\.DEFAULT\Software\Microsoft\Outlook Express
//   OL.lzh       the store folder packed
//   wbbk01.reg   written by a restore: OLbk1.reg rewritten
#include "mailbackup/MailOutcome.h"

#include <functional>
#include <string>

class QWidget;

namespace kivora::mailbackup {

inline constexpr const char* kOutlookDateFile = "OLdate.bkd";
inline constexpr const char* kNoIdentity = "err";

// The installation found on this machine.
struct OutlookStore {
    int type = 0;                       // 1: one store; 0: identities
    std::string identity = kNoIdentity; // type 0: the default identity, {...}
    std::string identityName;           // its Username
    std::string folder;                 // the store folder, no trailing backslash
    bool found = false;                 // the store folder exists
};
OutlookStore FindOutlookStore();

MailOutcome BackupOutlook(const OutlookStore& store, const std::string& backupFolder);

struct OutlookRestore {
    std::string backupFolder;   // with its trailing backslash
    std::string backupIdentity; // UserID of the chosen date file
    OutlookStore store;         // this machine's
    QWidget* window = nullptr;
    std::function<bool(const QString&)> ask; // a Yes/No question; true on Yes
};

// The restore's questions, in the order they may come.
QString MismatchQuestion();
QString ReplaceStoreQuestion(const std::string& storeFolder);
QString RestartQuestion();

// Rewrites the export for this machine's identity and store folder (without
// the Store Root values, which belong to the machine), asks before the mail
// store is replaced, unpacks the archive into a fresh store folder while the
// present one is kept aside, has the registry editor import the export, and
// drops the kept store only when all of it succeeded; otherwise the kept
// store comes back. Done also when the user then declines the restart.
MailOutcome RestoreOutlook(const OutlookRestore& request);

} // namespace kivora::mailbackup
