#pragma once
// The backup run as the main window starts it (cmndBK, File > BackUp and the
// tick of autotimer), the list of backup sets, and the pop-up menu of that
// list. Everything the run needs from the main window comes in one plain
// struct, so the engine does not know the window.
//
// Texts are byte strings in the machine's code page, as everywhere above
// the platform layer; the QString overloads are for the window's controls.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

class QListWidget;
class QPoint;
class QWidget;

namespace kivora {

// What a run reads from the main window's controls.
struct BackupSettings {
    // The file-group check boxes Fselect(0) to Fselect(3).
    bool winSysIni = true;      // Fselect(0) "Win.ini&&Sys.ini"
    bool allIni = false;        // Fselect(1) "All ini(WindowsDirectory)"
    bool configAutoexec = true; // Fselect(2) "Config && Autoexec"
    bool privateFiles = false;  // Fselect(3) "Private files"
    bool repairFiles = false;   // Check2 (Windows NT: the repair folder's files)

    // Captions of BootDrv (a drive root with its backslash, "C:\") and WinD.
    // Empty: asked from the system (the registry's "bootdir", GetWindowsDir).
    std::string bootDir;
    std::string windowsDir;
    // The names that the hidden file list File1 shows (*.ini of the Windows
    // directory). nullopt: the Windows directory is searched at the run.
    std::optional<std::vector<std::string>> windowsIniFiles;
    // Full paths of the private files. nullopt: "prvfiles" of the settings
    // file is read at the run, as the private-file window leaves it.
    std::optional<std::vector<std::string>> privateFileList;

    std::string backupRoot;  // caption of bkfol
    int reserveCount = 5;    // keep (Slider1), 1 to 30
    bool compress = false;   // LHAoption: the set becomes Kivorasfx.exe beside its catalogue
    bool showMessage = true; // showmessege: the completion message after the run
    bool autoClose = false;  // AutoClose
    std::string commandLine; // the Windows command line ("close" ends the program)
};

struct BackupResult {
    std::string setPath;                 // root without trailing "\" + "\Bk" + set code
    bool setMade = false;                // false: the folder could not be made; nothing
                                         // was copied and no set was deleted
    bool allSaved = false;               // every file of the list that exists was saved
    std::vector<std::string> notSaved;   // full paths of the files that were not saved
    bool endProgram = false;             // the caller arms endtimer (program ends 5 s later)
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

// The backup list (Bkfile): one full path per file the next run copies, in
// order. The main window shows it and its size in Fcount.
std::vector<std::string> SetBklist(const BackupSettings& settings);

// "\Bk" and the set code of the present minute of the machine.
std::string NewDirName();

// The whole run: backup list, set folder, copies with catalogue and
// RESTOR.BAT, "backup"/"last", rotation, beep, completion message. The main
// window then arms endtimer when endProgram is set and refreshes the list of
// backup sets (FillBackupSetList).
BackupResult RunBackup(const BackupSettings& settings, QWidget* mainWindow);
BackupResult RunBackup(const BackupSettings& settings, BackupRunView& view);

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
