#pragma once
// Starting a task: its own host process, detached from whoever started it.
//
// The host process is the winsim tool re-executed with its internal entry
// ("winsim --task-host MACHINE ID", see TaskHost.h). That process forks the
// task's process and ends at once, so the task belongs to nobody's wait: a
// program that starts another and does not wait for it really races it, and
// "the task has ended" is a real event. Before the process starts, the
// starter takes the task's alive lock and hands it down; so the task counts
// as running from the moment its id is handed out until its process is gone.
#include "winsim/programs/TaskTable.h"

#include <filesystem>
#include <optional>
#include <string>

namespace winsim {

class Machine;

// The winsim tool that hosts tasks: $WINSIM_TOOL, this process's own
// program when it is the winsim tool, "winsim" next to this program (an
// installation), or the tool built with this program. Empty when none is found.
std::filesystem::path taskHostProgram();

// Records the task (a fresh id) and starts its host process. nullopt, with
// the reason in *error, when the process cannot be started; nothing is
// recorded then.
std::optional<TaskRecord> launchTask(Machine& machine, TaskRecord task, std::string* error);

} // namespace winsim
