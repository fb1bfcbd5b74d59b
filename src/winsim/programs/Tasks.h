#pragma once
// Programs of the machine and the tasks they run as. A file is a program
// when its content names a built-in program ("WINSIM-PROGRAM regedit"), it
// is a self-extracting archive or a batch file. A started program is a task:
// a host process of its own with an id, owning windows, kept in the task
// table (TaskTable.h) that every process and `winsim status` see. Batch
// files and self-extracting archives run to their end in the starter and
// are recorded as tasks that have already ended.
#include "winsim/machine/Machine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace winsim {

struct Task {
    int id = 0;
    std::string program;     // Windows path of the program file
    std::string kind;        // built-in program name, "sfx", ...
    std::string commandLine; // parameters
    std::string title;       // its main window's title
    bool ended = false;      // it ran to its end before startTask returned
    std::uint32_t exitCode = 259;
    std::vector<std::string> problems; // of a program that ran to its end (UTF-8)
};

// The built-in program a file holds ("regedit", "command", "kivora" ...),
// "sfx" for a self-extracting archive, or nullopt for a document.
std::optional<std::string> programKind(Machine& machine, const std::string& winPath);
bool isProgramFile(Machine& machine, const std::string& winPath);

// A path as given, or a bare name looked up in the Windows, system and
// command folders (and with ".exe", ".com", ".bat" added when it has no
// extension), as the shell's search does.
std::optional<std::string> findOnSearchPath(Machine& machine, const std::string& name);

// Splits a command line into the program (in double quotes when its path
// has blanks) and its parameters.
std::pair<std::string, std::string> splitCommandLine(const std::string& line);

// Starts a program as a task; `show` is the SW_* of its main window.
// Programs that finish at once (a batch file, a self-extracting archive)
// have done their work when this returns. nullopt when the file is no
// program or its process cannot be started (*error says which).
std::optional<Task> startTask(Machine& machine, const std::string& programPath, const std::string& parameters, int show,
                              std::string* error = nullptr);

// Why a command line did not start.
enum class StartFailure { None, NoCommand, NoSuchProgram, NotAProgram, CannotStart };

// Starts a whole command line: the program (quoted when its path has
// blanks) found on the search path, then its parameters. What a Run entry,
// `winsim run` and the process start of the Windows surface all do.
std::optional<Task> startCommandLine(Machine& machine, const std::string& commandLine, int show,
                                     StartFailure* failure = nullptr, std::string* error = nullptr);

// The tasks whose programs still run, oldest first.
std::vector<Task> runningTasks(Machine& machine);

} // namespace winsim
