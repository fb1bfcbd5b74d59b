#pragma once
// Programs of the machine and the tasks they run as. A file is a program
// when its content names a built-in program ("WINSIM-PROGRAM regedit") or it
// is a self-extracting archive. A started program is a task with an id and a
// window title, kept in state/tasks.txt so that other processes (and
// `winsim status`) see it.
#include "winsim/machine/Machine.h"

#include <optional>
#include <string>
#include <vector>

namespace winsim {

struct Task {
    int id = 0;
    std::string program;     // Windows path of the program file
    std::string kind;        // built-in program name, "sfx", ...
    std::string commandLine; // parameters
    std::string title;       // its window's title
};

// The built-in program a file holds ("regedit", "command", "kivora" ...),
// "sfx" for a self-extracting archive, or nullopt for a document.
std::optional<std::string> programKind(Machine& machine, const std::string& winPath);
bool isProgramFile(Machine& machine, const std::string& winPath);

// A path as given, or a bare name looked up in the Windows, system and
// command folders (and with ".exe", ".com", ".bat" added when it has no
// extension), as the shell's search does.
std::optional<std::string> findOnSearchPath(Machine& machine, const std::string& name);

// Starts a program as a task. Programs that finish at once (a
// self-extracting archive) have done their work when this returns.
std::optional<Task> startTask(Machine& machine, const std::string& programPath, const std::string& parameters, int show);

std::vector<Task> runningTasks(Machine& machine);

} // namespace winsim
