#pragma once
// What the machine's programs do when they run to their end in one go.
#include "winsim/programs/Tasks.h"

#include <string>

namespace winsim {

// True when `bytes` is a self-extracting archive program.
bool isSelfExtractingProgram(const std::string& bytes);

// Runs a program that ends by itself (a batch file, a self-extracting
// archive that unpacks into its own folder, the registry checker), setting
// the task's exit code and problems; false for programs that stay open as a
// task.
bool runProgramToEnd(Machine& machine, Task& task);

} // namespace winsim
