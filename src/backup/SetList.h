#pragma once
// The list of backup sets as the main window shows it.
#include "platform/MachineDateFormat.h"

#include <ctime>
#include <string>
#include <vector>

class QListWidget;

namespace kivora {

// The entries of the list of backup sets for a backup root: "Bkxxxxxx",
// two blanks and the set's date text; sorted without regard to case, so the
// oldest set comes first.
std::vector<std::string> lstbackuped(const std::string& backupRoot);
// Fills `backuped` with those entries (in that order; leave the widget's own
// sorting off) and selects the first.
void FillBackupSetList(QListWidget& backuped, const std::string& backupRoot);

// The date text of a set whose name ends in its six-character set code.
std::string GetBKdate(const std::string& name);

} // namespace kivora

namespace kivora::backup {

// The date text of the set code in a name's last six characters, seen from
// `now`: short date, a blank, and the time without its last three
// characters. "" when those characters are not a set code.
std::string SetDateText(const std::string& name, std::time_t now, const DateFormats& formats);

// Every entry of the root, folders and files alike, matching "bk??????",
// as "name" + two blanks + date text, sorted without regard to case. A
// folder that is not a complete set (SetContents.h) has " (incomplete)",
// in the language of the program, after its date.
std::vector<std::string> SetListEntries(const std::string& backupRoot, std::time_t now, const DateFormats& formats);

// The set path of a list entry: the root and the entry's first eight
// characters (the root itself when nothing is selected).
std::string SelectedSetPath(const std::string& backupRoot, const std::string& entry);

} // namespace kivora::backup
