/*
 * A scripted desk for tests. tasks_ maps each task to its exit code, which is nullopt while the
 * task runs. windows_ lists the windows front to back, and a window with a nonzero owner counts as
 * modal over that owner. Tests add and end tasks and windows directly. The TaskDesk calls record
 * what was started, opened and typed, and pass it to the hooks. running, exitCode and windowList
 * call onLook first, so a test can change the desk each time the code under test polls.
 */
#include "platform/TestDesk.h"

#include <algorithm>

namespace kivora {

long TestDesk::addTask()
{
    const long task = nextTask_++;
    tasks_[task] = std::nullopt;
    return task;
}

void TestDesk::endTask(long task, unsigned long exitCode)
{
    tasks_[task] = exitCode;
    std::vector<DeskWindowId> gone;
    // Ids are gathered first because removeWindow erases from windows_, which would break this
    // loop.
    for (const auto& w : windows_)
        if (w.task == task)
            gone.push_back(w.id);
    for (DeskWindowId id : gone)
        removeWindow(id);
}

DeskWindowId TestDesk::addWindow(long task, const std::string& title, DeskWindowId owner)
{
    const DeskWindowId id = nextWindow_++;
    windows_.insert(windows_.begin(), Window{id, task, title, owner});
    active_ = id;
    return id;
}

void TestDesk::removeWindow(DeskWindowId window)
{
    std::erase_if(windows_, [window](const Window& w) { return w.id == window; });
    if (active_ == window)
        active_ = 0;
}

bool TestDesk::canActivate(DeskWindowId window) const
{
    const bool exists =
        std::any_of(windows_.begin(), windows_.end(), [window](const Window& w) { return w.id == window; });
    // A window that some other window names as its owner cannot be activated, just as a modal
    // dialog blocks the window beneath it.
    return exists &&
           std::none_of(windows_.begin(), windows_.end(), [window](const Window& w) { return w.owner == window; });
}

void TestDesk::look()
{
    if (onLook)
        onLook();
}

long TestDesk::startProgram(const std::string& commandLine, int showMode)
{
    started.push_back(commandLine);
    return onStart ? onStart(commandLine, showMode) : 0;
}

long TestDesk::openDocument(const std::string& path)
{
    opened.push_back(path);
    return onOpen ? onOpen(path) : 0;
}

bool TestDesk::running(long task)
{
    look();
    auto it = tasks_.find(task);
    return it != tasks_.end() && !it->second;
}

std::optional<unsigned long> TestDesk::exitCode(long task)
{
    look();
    auto it = tasks_.find(task);
    return it == tasks_.end() ? std::nullopt : it->second;
}

std::vector<DeskWindow> TestDesk::windowList()
{
    look();
    std::vector<DeskWindow> list;
    for (const auto& w : windows_)
        list.push_back(DeskWindow{w.id, w.task, w.title, w.owner != 0, canActivate(w.id)});
    return list;
}

DeskWindowId TestDesk::activeWindow() { return active_; }

bool TestDesk::raiseWindow(DeskWindowId window)
{
    if (!canActivate(window))
        return false;
    auto it = std::find_if(windows_.begin(), windows_.end(), [window](const Window& w) { return w.id == window; });
    // Moves the window to the front while the others keep their order: raising C in [A, B, C]
    // gives [C, A, B].
    std::rotate(windows_.begin(), it, it + 1);
    active_ = window;
    return true;
}

bool TestDesk::sendKeys(const std::string& keys)
{
    auto it = std::find_if(windows_.begin(), windows_.end(), [this](const Window& w) { return w.id == active_; });
    Keystroke stroke{active_, it == windows_.end() ? 0 : it->task, keys};
    // The keystroke is recorded even when no window is active, with window and task 0.
    keystrokes.push_back(stroke);
    if (active_ == 0)
        return false;
    if (onKeys)
        onKeys(stroke);
    return true;
}

} // namespace kivora
