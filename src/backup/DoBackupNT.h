#pragma once
// The copying phase of a run on Windows NT. There the registry is backed up
// as the repair information that the system's repair tool (Rdisk.exe)
// keeps in the Windows directory's "repair" folder: with "Repair files"
// (Check2) ticked the tool refreshes that folder first, and its question at
// the end is answered "N"; then the set is written as on Windows 95/98, with
// the repair files in the set's sub-folder "repair", one more header line in
// the catalogue (text 3005) and "COPY repair\NAME FULLPATH" in RESTOR.BAT.
//
// Talking to the tool:
//   - every wait has a time limit; a tool that has not ended by then is left
//     as it is and its files do not count as saved;
//   - the repair files are listed and copied only after the tool's task has
//     ended, so that the copies are whole and new files are among them;
//   - keys go only to the tool's own question window, found by the tool's
//     task and by the question's title in the machine's language.
#include "backup/SetWriter.h"

#include <functional>
#include <string>
#include <vector>

namespace kivora::backup {

// How long the repair tool has to refresh the folder and end (real time).
inline constexpr int kRepairToolTimeLimitMs = 120000;
// The limit in use: kRepairToolTimeLimitMs unless a test set a shorter one
// (0: back to the designed limit).
int RepairToolTimeLimit();
void SetRepairToolTimeLimit(int milliseconds);

enum class RepairRefresh {
    NotAsked,   // Check2 unticked: no tool was started
    Refreshed,  // the tool ran and ended
    NotStarted, // the tool could not be started
    TimedOut,   // the tool had not ended within the limit
};

struct NtSetWriteResult {
    SetWriteResult written;
    RepairRefresh repair = RepairRefresh::NotAsked;
};

// A repair file: its full path, letter case aside, contains "\repair\".
bool IsRepairFile(const std::string& fullPath);

// The title of the repair tool's question on this machine: "ｾｯﾄｱｯﾌﾟ" on a
// Japanese machine, "Setup" on any other (code-page bytes).
std::string RepairQuestionTitle();

// Runs the repair tool ("Rdisk.exe -S ", minimised with the focus) and
// answers its question; how it went.
RepairRefresh RefreshRepairInformation(int timeLimitMs);

// `listBackup` builds the backup list; it is called once the tool has
// ended (or was never started). When the tool was asked for and did not
// end well, the repair files of that list are not copied and count as not
// saved. The catalogue's texts (context.texts) run from 3001 to 3005.
NtSetWriteResult DoBackupNT(const std::string& setPath, bool repairFiles,
                            const std::function<std::vector<std::string>()>& listBackup,
                            const SetWriteContext& context);

} // namespace kivora::backup
