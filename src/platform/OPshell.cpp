#include "platform/OPshell.h"

#include "platform/ShellDeleteRequest.h"
#include "winsim/api/Shell.h"

#include <QPointer>
#include <QWidget>

namespace kivora {

namespace {

// Guarded so that a closed main window leaves no dangling owner.
QPointer<QWidget>& ownerWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The window as the shell's owner handle. The shell only passes it on to
// the messages it shows; the widget's address serves as the handle.
winapi::HWND handleOf(QWidget* window) { return static_cast<winapi::HWND>(window); }

} // namespace

void SetShellOwnerWindow(QWidget* mainWindow) { ownerWindow() = mainWindow; }

void ShellOpenDocument(QWidget* window, const std::string& target)
{
    winapi::ShellExecuteA(handleOf(window), nullptr, target.c_str(), nullptr, nullptr, winapi::SW_SHOWNORMAL);
}

long ShellOpenWithArgs(QWidget* /*window: opened without an owner*/, const std::string& program,
                       const std::string& parameters)
{
    return static_cast<long>(
        winapi::ShellExecuteA(nullptr, nullptr, program.c_str(), parameters.c_str(), nullptr, winapi::SW_SHOWNORMAL));
}

void ShellDelete(QWidget* /*window: the main window is the owner*/, const std::string& path)
{
    ShellDeleteRequest request(handleOf(ownerWindow().data()), path);
    winapi::SHFileOperationA(&request.record());
}

} // namespace kivora
