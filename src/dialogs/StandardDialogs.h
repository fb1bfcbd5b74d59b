#pragma once
// The system's standard dialogs as the program uses them, behind one
// service so that a test can give the answers instead of a user: the
// folder chooser (a folder of the machine, as a Windows path), the standard
// message box, and the open-file and save-file dialogs over the machine's
// drives.
#include <optional>
#include <string>
#include <vector>

#include <QString>

class QWidget;

namespace kivora {

// Buttons and answers of the standard message box, with the Windows values.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Folder chooser option: only file-system folders can be chosen.
inline constexpr int BIF_RETURNONLYFSDIRS = 0x1;

// What the open-file and save-file dialogs start with.
struct FileDialogRequest {
    QString title;             // "": the dialog's own ("Open", "Save As")
    QString filter;            // "description|pattern|description|pattern...", as the
                               // common dialog takes it; a pattern may list several
                               // wildcards separated by ";"
    int filterIndex = 1;       // the filter shown first, counted from 1
    std::string initialFolder; // code-page bytes; "" or a missing folder: C:\ .
    std::string fileName;      // the name shown at first
    bool multiSelect = false;  // several files of one folder at once (open only)
};

class StandardDialogs {
public:
    virtual ~StandardDialogs() = default;
    // The chosen folder's full Windows path (code-page bytes, no trailing
    // "\" except at a drive root); nullopt on cancel.
    virtual std::optional<std::string> BrowseForFolder(QWidget* owner, const QString& title, int options) = 0;
    // IDOK or IDCANCEL for MB_OK and MB_OKCANCEL (IDOK for a box with only
    // OK), IDYES or IDNO for MB_YESNO.
    virtual int MessageBox(QWidget* owner, const QString& text, const QString& title, int buttons) = 0;
    // The full Windows paths of the chosen existing files, in the order
    // chosen (one unless multiSelect); nullopt on cancel. There is no limit
    // on how many files one answer carries.
    virtual std::optional<std::vector<std::string>> GetOpenFileName(QWidget* owner,
                                                                    const FileDialogRequest& request) = 0;
    // The full Windows path of the file to write (it may not exist yet, its
    // folder does); nullopt on cancel.
    virtual std::optional<std::string> GetSaveFileName(QWidget* owner, const FileDialogRequest& request) = 0;
};

// The service in use: the real dialogs unless a test has put its own in.
StandardDialogs& Dialogs();
// Puts `dialogs` in place (nullptr: the real dialogs again). The caller
// keeps ownership.
void SetDialogs(StandardDialogs* dialogs);

} // namespace kivora
