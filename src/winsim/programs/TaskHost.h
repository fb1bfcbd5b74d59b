#pragma once
// The internal entry of the winsim tool that runs one task:
//
//   winsim --task-host MACHINE ID
//
// started by launchTask (TaskLauncher.h) with the task's alive lock as
// descriptor 3 and a pipe as standard output. It forks the task's process,
// writes that process's pid to the pipe and ends. The task's process leaves
// the starter's session, lets go of every other descriptor, runs the
// built-in program the task's record names, and records its exit code.
#include <string>
#include <vector>

namespace winsim {

inline constexpr const char* kTaskHostSwitch = "--task-host";

// `args` are the words after the switch. Returns the host entry's exit
// status (the task's process never returns from here).
int runTaskHost(const std::vector<std::string>& args);

} // namespace winsim
