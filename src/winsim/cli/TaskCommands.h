#pragma once
// The commands that reach the machine's tasks and windows:
//
//   open WINPATH            opens a document, folder or program as the shell does
//   activate TITLE          gives the foreground to the window of that exact title
//   activate --task ID      ... to the task's main window
//   keys KEYS               types keys to the foreground window (SendKeys notation:
//                           "y", "N", "~" or "{ENTER}", "{ESC}")
//   end ID | --all          ends a task, or every task of the machine
//
// `run`, `open` and `keys` wait (at most 30 seconds) until the task they
// reached has ended or waits for input, and say which, so that what follows
// in a script sees the task's work done.
#include "winsim/machine/Machine.h"
#include "winsim/programs/TaskTable.h"

#include <ostream>
#include <string>
#include <vector>

namespace winsim::cli {

int runOpenCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runActivateCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runKeysCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runEndCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Waits until the task has ended or waits for input, then says so: "task 3
// ended (exit code 0)", "task 3 waits in window 5 \"Setup\"" ...
void reportSettled(Machine& machine, TaskId task, std::ostream& out);

} // namespace winsim::cli
