#include "platform/Interaction.h"

#include "platform/TaskDesk.h"
#include "platform/Timing.h"

#include <QElapsedTimer>

namespace kivora {
namespace {

// The show mode of a window style (SW_* values). Minimised without the
// focus is SW_SHOWMINNOACTIVE (7); the others share their numbers.
int showModeOf(VbAppWinStyle style) { return style == vbMinimizedNoFocus ? 7 : static_cast<int>(style); }

// How often a wait looks again at an outside program (real time).
constexpr int kWaitStepMs = 20;

template <typename Pick>
bool activateFirst(Pick pick)
{
    TaskDesk& desk = Desk();
    for (const auto& window : desk.windowList())
        if (pick(window) && window.canActivate && desk.raiseWindow(window.id))
            return true;
    return false;
}

} // namespace

long Shell(const std::string& pathName, VbAppWinStyle style)
{
    return Desk().startProgram(pathName, showModeOf(style));
}

bool AppActivate(long taskId)
{
    return taskId > 0 && activateFirst([&](const DeskWindow& w) { return w.task == taskId && !w.modal; });
}

bool AppActivate(const std::string& title)
{
    return activateFirst([&](const DeskWindow& w) { return w.title == title; });
}

bool AppActivate(long taskId, const std::string& title)
{
    return taskId > 0 && activateFirst([&](const DeskWindow& w) { return w.task == taskId && w.title == title; });
}

bool SendKeys(const std::string& keys) { return Desk().sendKeys(keys); }

bool TaskRunning(long taskId) { return taskId > 0 && Desk().running(taskId); }

std::optional<unsigned long> TaskExitCode(long taskId) { return Desk().exitCode(taskId); }

bool WaitForTask(long taskId, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (TaskRunning(taskId)) {
        if (clock.elapsed() >= limitMs)
            return false;
        WaitRealTime(kWaitStepMs);
    }
    return true;
}

} // namespace kivora
