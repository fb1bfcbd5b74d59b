#pragma once
// The desktop as the program talks to it: programs started as tasks, their
// top-level windows, the window in the foreground, keystrokes. One small
// interface with a backend per system: WinsimDesk over winsim's Windows
// surface, and TestDesk (TestDesk.h), whose programs and windows the tests
// script. Everything the program does with other programs (Interaction.h,
// the registry editor, the repair tool) goes through the desk in use.
//
// Titles and keys are bytes in the machine's code page.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivora {

using DeskWindowId = std::uintptr_t;

struct DeskWindow {
    DeskWindowId id = 0;
    long task = 0; // the task that owns it
    std::string title;
    bool modal = false;       // it stands over another window of its task
    bool canActivate = false; // shown, and no window stands modal over it
};

class TaskDesk {
public:
    virtual ~TaskDesk() = default;

    // Starts a program: the command line's first word (quoted when it has
    // blanks) found on the search path, then its parameters. `showMode` is
    // SW_* (SW_SHOWMINIMIZED ...). The task id, 0 when it did not start.
    virtual long startProgram(const std::string& commandLine, int showMode) = 0;
    // Opens a document with the program its type is opened with; the task
    // of that program, 0 when no program of the machine took it.
    virtual long openDocument(const std::string& path) = 0;
    virtual bool running(long task) = 0;
    // The code the task ended with; nullopt while it runs or when unknown.
    virtual std::optional<unsigned long> exitCode(long task) = 0;

    // The top-level windows, front to back.
    virtual std::vector<DeskWindow> windowList() = 0;
    virtual DeskWindowId activeWindow() = 0;
    // Gives the window the foreground; false when it cannot be activated.
    virtual bool raiseWindow(DeskWindowId window) = 0;
    // Types keys (SendKeys notation: "y", "N", "~", "{ENTER}", "{ESC}") to
    // the window in the foreground; false when none took them.
    virtual bool sendKeys(const std::string& keys) = 0;
};

// The desk in use: the machine's, unless a test has put another in place.
TaskDesk& Desk();
// Puts `desk` in place (nullptr: the machine's again) and returns what was
// in place before. The caller keeps ownership.
TaskDesk* SetDesk(TaskDesk* desk);

} // namespace kivora
