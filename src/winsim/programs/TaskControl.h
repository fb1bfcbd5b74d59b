#pragma once
// What any process of the machine does with the tasks and windows of
// others: activate a window, type keys, wait for a task, end tasks. Each
// call reads and changes the shared task table (TaskStore.h) under its lock.
#include "winsim/programs/TaskTable.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace winsim {

class Machine;

// The table as it stands (dead tasks swept).
TaskTable taskTable(const Machine& machine);
std::optional<TaskRecord> findTask(const Machine& machine, TaskId id);

// Gives a window the foreground. Fails when it does not exist, is hidden,
// or a window is modal over it.
bool activateWindow(const Machine& machine, WindowHandle window);
// Activates the task's main window (its first window without an owner);
// fails when it has none or it cannot be activated.
bool activateTask(const Machine& machine, TaskId task);
// Activates the front-most window whose title is exactly `title` and that
// can be activated; `task` (when not 0) takes only that task's windows.
std::optional<WindowHandle> activateTitle(const Machine& machine, std::string_view title, TaskId task = 0);

// Types characters to the window in the foreground: they join its task's
// input, read in order. Returns the task that got them, 0 when no window is
// in the foreground (nothing is typed then).
TaskId typeKeys(const Machine& machine, std::string_view keys);

// Waits until the task has ended; false when it still runs after `limit`.
// A task the table does not know counts as ended.
bool waitForTask(const Machine& machine, TaskId task, std::chrono::milliseconds limit);
// Waits until the task has ended or waits for input with nothing typed to
// it; false when it is still busy after `limit`.
bool waitUntilSettled(const Machine& machine, TaskId task, std::chrono::milliseconds limit);

// Asks a task to end, and ends its process when it has not ended after
// `grace`. True when it has ended.
bool endTask(const Machine& machine, TaskId task, std::chrono::milliseconds grace);
// Ends every task of the machine, as a restart does: each is asked to end,
// and the host processes still there after `grace` are killed. Returns how
// many tasks were running.
std::size_t endAllTasks(const Machine& machine, std::chrono::milliseconds grace = std::chrono::seconds(3));

} // namespace winsim
