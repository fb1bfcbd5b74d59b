#pragma once
// A desk for tests: nothing runs, the test scripts what the programs do.
// A started program is whatever `onStart` makes of it (tasks and windows
// added here); `onLook` runs each time the program looks at the desk, so a
// scripted program can move on step by step; every keystroke is kept with
// the window and task it reached, and `onKeys` lets the program react.
// Put it in place with SetDesk (TaskDesk.h) for the length of a test.
#include "platform/TaskDesk.h"

#include <functional>
#include <map>

namespace kivora {

class TestDesk : public TaskDesk {
public:
    struct Keystroke {
        DeskWindowId window = 0; // the window in the foreground, 0 for none
        long task = 0;
        std::string keys;
    };

    // The task id the program got (0: it did not start). Without a script
    // nothing starts.
    std::function<long(const std::string& commandLine, int showMode)> onStart;
    std::function<long(const std::string& path)> onOpen;
    std::function<void()> onLook;
    std::function<void(const Keystroke&)> onKeys;

    long addTask();
    void endTask(long task, unsigned long exitCode = 0);
    // A window of a task, in front; `owner` (when not 0) is the window it is
    // modal over.
    DeskWindowId addWindow(long task, const std::string& title, DeskWindowId owner = 0);
    void removeWindow(DeskWindowId window);

    std::vector<std::string> started;  // command lines, in order
    std::vector<std::string> opened;   // documents, in order
    std::vector<Keystroke> keystrokes; // every key sent

    long startProgram(const std::string& commandLine, int showMode) override;
    long openDocument(const std::string& path) override;
    bool running(long task) override;
    std::optional<unsigned long> exitCode(long task) override;
    std::vector<DeskWindow> windowList() override;
    DeskWindowId activeWindow() override;
    bool raiseWindow(DeskWindowId window) override;
    bool sendKeys(const std::string& keys) override;

private:
    struct Window {
        DeskWindowId id;
        long task;
        std::string title;
        DeskWindowId owner;
    };
    bool canActivate(DeskWindowId window) const;
    void look();

    std::vector<Window> windows_; // front to back
    std::map<long, std::optional<unsigned long>> tasks_;
    DeskWindowId active_ = 0;
    DeskWindowId nextWindow_ = 1;
    long nextTask_ = 100;
};

} // namespace kivora
