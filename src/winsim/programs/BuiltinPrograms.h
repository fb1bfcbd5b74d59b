#pragma once
// The built-in programs that run as tasks, each in its own host process
// (TaskHost.h). Each runs to its end and returns its exit code.
#include "winsim/programs/TaskSession.h"

#include <string>
#include <vector>

namespace winsim {

// The registry editor: export with /E, silent import with /s, an import
// that asks first, or the editor's window (RegistryEditor.cpp).
int runRegistryEditor(TaskSession& session);
// The Windows NT repair tool: refreshes the repair folder (RepairDiskUtility.cpp).
int runRepairDiskUtility(TaskSession& session);
// Any other program: its main window, until the task is ended.
int runResidentProgram(TaskSession& session);

// The title of a program's main window, in the machine's language.
std::string mainWindowTitle(const std::string& kind, bool japanese, int codePage);

// The words of a command line's parameters as a program's own parser takes
// them: separated by blanks, a double-quoted stretch kept whole (without its
// quotes). Blanks and quotes are never trail bytes in the machine's code
// pages, so the bytes can be walked one by one.
std::vector<std::string> splitParameters(const std::string& parameters);

} // namespace winsim
