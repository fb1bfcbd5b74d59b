#pragma once
// The system's standard dialogs as the program uses them, behind one
// service so that a test can give the answers instead of a user: the
// folder chooser (a folder of the machine, as a Windows path) and the
// standard message box.
#include <optional>
#include <string>

#include <QString>

class QWidget;

namespace kivora {

// Buttons and answers of the standard message box, with the Windows values.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Folder chooser option: only file-system folders can be chosen.
inline constexpr int BIF_RETURNONLYFSDIRS = 0x1;

class StandardDialogs {
public:
    virtual ~StandardDialogs() = default;
    // The chosen folder's full Windows path (code-page bytes, no trailing
    // "\" except at a drive root); nullopt on cancel.
    virtual std::optional<std::string> BrowseForFolder(QWidget* owner, const QString& title, int options) = 0;
    // IDOK or IDCANCEL (IDOK for a box with only OK).
    virtual int MessageBox(QWidget* owner, const QString& text, const QString& title, int buttons) = 0;
};

// The service in use: the real dialogs unless a test has put its own in.
StandardDialogs& Dialogs();
// Puts `dialogs` in place (nullptr: the real dialogs again). The caller
// keeps ownership.
void SetDialogs(StandardDialogs* dialogs);

} // namespace kivora
