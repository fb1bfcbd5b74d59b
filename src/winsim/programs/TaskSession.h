#pragma once
// What a built-in program has while it runs as a task in its own host
// process: its record, its windows, the keystrokes typed to it, and whether
// someone wants it to end. All of it goes through the machine's task table,
// so every other process sees the windows as they open and close.
#include "winsim/programs/TaskTable.h"

#include <chrono>
#include <optional>
#include <string>

namespace winsim {

class Machine;

class TaskSession {
public:
    TaskSession(Machine& machine, TaskRecord self);

    Machine& machine() { return machine_; }
    const TaskRecord& self() const { return self_; }
    bool japanese() const;

    // Opens a top-level window of the task. A window with an owner is modal
    // over it: the owner cannot be activated while this one is up. The task's
    // first window shows as the task was started (hidden, minimised); the
    // others are normal windows that take the foreground.
    WindowHandle openWindow(const std::string& title, const std::string& text, WindowHandle owner = 0);
    void closeWindow(WindowHandle window);

    // The next character typed to the task (a double-byte character whole),
    // waiting at most `limit`; nullopt when nothing came or the task is to
    // end. While it waits with nothing typed the task counts as waiting for
    // input, which is what `winsim run` and `winsim keys` wait for.
    std::optional<std::string> nextKey(std::chrono::milliseconds limit);
    // Sleeps, but wakes at once when the task is to end; false then.
    bool pause(std::chrono::milliseconds time);
    // True once the task was asked to end (by a signal, by `winsim end`, or
    // because its machine went away).
    bool endRequested();

    // Closes every window and records the exit code: the task has ended.
    void finish(std::uint32_t exitCode);

private:
    // Reads the task's state: takes typed keys, notices an end request.
    std::string takeKeys(bool markWaiting);

    Machine& machine_;
    TaskRecord self_;
    std::string pending_; // keys taken from the table and not yet handed out
    bool firstWindow_ = true;
    bool ending_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastActivity_;
};

// Set by the host's signal handler: the process was asked to end.
void requestTaskEnd();

} // namespace winsim
