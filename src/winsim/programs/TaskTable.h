#pragma once
// The machine's tasks and their windows as one table, the way every process
// of the machine sees them: which programs run (each a host process), which
// top-level windows they own with what titles, which window is in the
// foreground, and the keystrokes typed to each task and not yet read.
//
// The table lives in state/tasks.txt. TaskStore (TaskStore.h) reads and
// changes it under the machine's task lock; this header is only the table
// and its text form. Texts (titles, paths, keys) are bytes in the machine's
// code page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winsim {

using TaskId = std::uint32_t;
using WindowHandle = std::uint32_t;

// Exit code of a task that is still running (Windows' STILL_ACTIVE).
inline constexpr std::uint32_t kStillActive = 259;
// Exit code of a task whose process was ended from outside or died without
// saying how it ended.
inline constexpr std::uint32_t kEndedFromOutside = 1;

struct TaskRecord {
    TaskId id = 0;
    long pid = 0;           // the host process
    std::string kind;       // the built-in program ("regedit", "rdisk" ...)
    std::string program;    // Windows path of the program file
    std::string parameters; // the command line after the program
    int show = 1;           // SW_* the task was started with
    bool ended = false;
    std::uint32_t exitCode = kStillActive;
    bool waiting = false;      // blocked on input with nothing typed to it
    bool endRequested = false; // someone asked it to end
    std::string keys;          // typed to the task and not yet read
};

struct WindowRecord {
    WindowHandle handle = 0;
    TaskId task = 0;
    WindowHandle owner = 0; // the window this one is modal over; 0 for none
    std::string title;
    std::string text; // what the window says (a question's text)
    bool visible = true;
    bool minimized = false;
};

class TaskTable {
public:
    // A table read from its text; lines it does not know are passed over,
    // so a damaged file loses only what it lost.
    static TaskTable parse(std::string_view text);
    std::string serialize() const;

    TaskRecord* task(TaskId id);
    const TaskRecord* task(TaskId id) const;
    WindowRecord* window(WindowHandle handle);
    const WindowRecord* window(WindowHandle handle) const;

    // Top-level windows front to back: the foreground window first.
    const std::vector<WindowRecord>& windows() const { return windows_; }
    const std::vector<TaskRecord>& tasks() const { return tasks_; }
    WindowHandle foreground() const { return foreground_; }

    // A new task record with a fresh id (ids are never given twice).
    TaskRecord& addTask(TaskRecord record);
    // A new window of a task. `activate`: it comes to the front and takes the
    // foreground; otherwise it goes behind the foreground window.
    WindowHandle addWindow(WindowRecord window, bool activate);
    // Removes a window; the foreground passes to its owner, else to the
    // front-most window of the same task, else to nobody.
    void removeWindow(WindowHandle handle);

    // A window can be activated when it exists, is visible and no window is
    // modal over it.
    bool canActivate(WindowHandle handle) const;
    // Brings the window to the front and gives it the foreground, when it
    // can be activated.
    bool activate(WindowHandle handle);
    // The task's main window: its first window that has no owner.
    std::optional<WindowHandle> mainWindowOf(TaskId task) const;

    // Marks the task ended with its exit code and removes its windows and
    // the keys nobody will read.
    void endTask(TaskId id, std::uint32_t exitCode);
    // Forgets the oldest ended tasks beyond `keep`, so the table stays small
    // while a task that just ended can still tell its exit code.
    void forgetEndedTasks(std::size_t keep);

private:
    std::vector<TaskRecord> tasks_;
    std::vector<WindowRecord> windows_;
    WindowHandle foreground_ = 0;
    TaskId nextTask_ = 1;
    WindowHandle nextWindow_ = 1;
};

} // namespace winsim
