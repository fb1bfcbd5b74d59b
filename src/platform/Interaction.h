#pragma once
// Starting other programs and talking to them the way the program's runtime
// offers it: Shell with a window style and a task id, AppActivate by task
// or by title, SendKeys to the window in the foreground; and, beside them,
// whether a task still runs and a wait for it that lets events run. All go
// through the desk in use (TaskDesk.h).
//
// Talking to a program that asks a question, without ever typing into a
// window of another program and without waiting for ever:
//
//     const long tool = Shell("Rdisk.exe -S ", vbMinimizedFocus);
//     if (tool == 0) ... it did not start
//     if (AppActivate(tool, questionTitle) && SendKeys("N")) ...
//     if (!WaitForTask(tool, limitMs)) ... it did not end in time
//
// AppActivate(title) alone takes any program's window of that title; prefer
// the form with the task id. Titles and keys are code-page bytes, and a
// program's titles follow the machine's language. Waits here are in real
// time and let the program's events run.
#include <optional>
#include <string>

namespace kivora {

enum VbAppWinStyle {
    vbHide = 0,
    vbNormalFocus = 1,
    vbMinimizedFocus = 2,
    vbMaximizedFocus = 3,
    vbNormalNoFocus = 4,
    vbMinimizedNoFocus = 6,
};

// Starts the program named first in `pathName` (quoted when its path has
// blanks; a bare name is found on the search path), with the rest as its
// parameters. The task id, 0 when it could not be started.
long Shell(const std::string& pathName, VbAppWinStyle style = vbMinimizedFocus);

// Activates the task's main window: one of its windows that stands over no
// other. False when it has none that can be activated (a question stands
// over it, or the task has ended).
bool AppActivate(long taskId);
// Activates the front-most window whose title is exactly `title`; false
// when no such window can be activated.
bool AppActivate(const std::string& title);
// Activates the window titled exactly `title` that belongs to the task, so
// that keys reach that program and no other; false when it has none.
bool AppActivate(long taskId, const std::string& title);

// Types keys to the window in the foreground; false when none took them.
bool SendKeys(const std::string& keys);

bool TaskRunning(long taskId);
// The code the task ended with; nullopt while it runs or when unknown.
std::optional<unsigned long> TaskExitCode(long taskId);
// Waits until the task has ended, letting events run; false when it still
// runs after `limitMs` (real milliseconds: an outside program does not run
// faster when a test speeds up the program's own waits).
bool WaitForTask(long taskId, int limitMs);

} // namespace kivora
