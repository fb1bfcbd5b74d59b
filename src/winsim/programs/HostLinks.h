#pragma once
// Host programs linked to Windows paths of the machine (`winsim link`):
// starting the Windows path starts the host program, with "--machine DIR"
// and the rest of the Windows command line as one argument. Kept in
// state/links, one "WINPATH<TAB>HOSTPROGRAM" line each (Windows path in the
// code page, host path in UTF-8); a new link for a path replaces the old one.
#include <filesystem>
#include <optional>
#include <string>

namespace winsim {

class Machine;

// False when the Windows path has no place on the machine or the links
// cannot be written.
bool linkHostProgram(Machine& machine, const std::string& winPath, const std::filesystem::path& hostProgram);

// The host program linked to the Windows path (compared by its short form,
// so any spelling of the same file finds it).
std::optional<std::filesystem::path> linkedHostProgram(Machine& machine, const std::string& winPath);

class TaskSession;
// Runs the linked host program as the task's process's child, until it ends
// or the task is asked to end; its exit code is the task's.
int runLinkedProgram(TaskSession& session);

} // namespace winsim
