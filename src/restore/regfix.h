#pragma once
// The registry rebuild on the program's side: the Tool menu command that
// schedules it (SetRegfix: saved start-up files, a start that stops at DOS,
// a dummy AUTOEXEC.BAT that runs the registry checker, a run-once entry),
// and EndRegfix, which puts everything back when Windows starts the program
// again with "regfix". Windows 95/98 only.
#include <optional>
#include <string>

class QWidget;

namespace kivora {

// HKEY_LOCAL_MACHINE key of "bootdir" and "bootHost".
inline constexpr const char* kSetupKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup";
inline constexpr const char* kRunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The boot directory, to which file names are appended directly ("C:\"):
// "bootHost" when it is a drive root such as "H:\", otherwise "bootdir";
// nullopt when neither gives a path.
std::optional<std::string> RegfixBootDirectory();

// Schedules the rebuild. Answers whether a rebuild is now pending: false on
// Windows NT, when the boot directory is unknown, and when a start-up file
// cannot be saved (nothing is changed then; the user is told why); true
// when it was scheduled or already pending.
bool SetRegfix(QWidget* owner);

// Finishes a rebuild: the saved start-up files back with the attributes
// they had, the date recorded (only when something was put back), the
// registry sizes before and after shown. The caller then ends the program.
// A saved file that cannot be put back is named to the user and kept.
void EndRegfix(QWidget* owner);

// Tool > RESTRUCT: asks, schedules, asks to restart. True when a restart
// was requested and the program must end now.
bool RestructCommand(QWidget* mainWindow);

} // namespace kivora
