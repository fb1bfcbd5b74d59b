#pragma once
// What a backup run reads from the main window's controls, in one plain
// struct, so that the engine does not know the window. Texts are byte
// strings in the machine's code page.
#include <optional>
#include <string>
#include <vector>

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

} // namespace kivora
