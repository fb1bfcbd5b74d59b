#pragma once
// The backup run as the main window starts it (cmndBK, File > BackUp and the
// tick of autotimer). Everything the run needs from the main window comes in
// BackupSettings; what it shows goes through a BackupRunView. The backup list
// is made in BackupList.h, the list of backup sets in SetList.h, its pop-up
// menu in msgform.h.
//
// Texts are byte strings in the machine's code page, as everywhere above
// the platform layer.
#include "backup/BackupSettings.h"

#include <string>
#include <vector>

#include <QString>

class QWidget;

namespace kivora {

struct BackupResult {
    std::string setPath;               // root without trailing "\" + "\Bk" + set code
    bool setMade = false;              // false: the folder could not be made; nothing
                                       // was copied and no set was deleted
    bool allSaved = false;             // every file of the list that exists was saved
    std::vector<std::string> notSaved; // full paths of the files that were not saved
    bool complete = false;             // the set is whole (and packed when asked): only
                                       // then were older sets rotated
    std::vector<QString> problems;     // what the run told the user, in order
    bool endProgram = false;           // the caller arms endtimer (program ends 5 s later)
};

// What the run shows. The default (RunBackup with a window) shows the
// completion message window and the program's message box; tests pass their own.
class BackupRunView {
public:
    virtual ~BackupRunView() = default;
    // The completion message, modal; returns when it has closed.
    virtual void showCompletion() = 0;
    // A problem the user must know of (files not saved, no set folder).
    virtual void showProblem(const QString& text) = 0;
};

// "\Bk" and the set code of the present minute of the machine.
std::string NewDirName();

// The whole run: backup list, set folder, copies with catalogue and
// RESTOR.BAT, "backup"/"last", rotation, beep, completion message. The main
// window then arms endtimer when endProgram is set and refreshes the list of
// backup sets (FillBackupSetList).
BackupResult RunBackup(const BackupSettings& settings, QWidget* mainWindow);
BackupResult RunBackup(const BackupSettings& settings, BackupRunView& view);

} // namespace kivora
