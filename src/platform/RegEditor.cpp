#include "platform/RegEditor.h"

#include "platform/Interaction.h"
#include "platform/QtText.h"
#include "platform/TaskDesk.h"
#include "platform/Timing.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <QElapsedTimer>
#include <set>

namespace kivora {
namespace {

constexpr int kLookAgainMs = 20;

// A path or key in double quotes, so that a blank in it does not split it;
// quotes it already has are not doubled.
std::string quoted(std::string text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return '"' + text + '"';
}

// The editor's windows of that title that have not been answered yet.
std::optional<DeskWindowId> unansweredWindow(long editor, const std::string& title,
                                             const std::set<DeskWindowId>& answered)
{
    for (const auto& w : Desk().windowList())
        if (w.task == editor && w.title == title && w.canActivate && !answered.count(w.id))
            return w.id;
    return std::nullopt;
}

} // namespace

std::string RegistryEditorTitle()
{
    return winapi::GetACP() == 932 ? FromQt(QStringLiteral("ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ")) : std::string("Registry Editor");
}

bool RegExportKey(const std::string& file, const std::string& key, int limitMs)
{
    const long editor = Shell("regedit.exe /E " + quoted(file) + " " + quoted(key), vbMinimizedFocus);
    if (editor == 0 || !WaitForTask(editor, limitMs))
        return false;
    return TaskExitCode(editor) == 0ul && winapi::FileExists(file);
}

bool RegImportFile(QWidget* /*window: the editor's windows stand on their own*/, const std::string& file, int limitMs)
{
    const long editor = Desk().openDocument(file);
    if (editor == 0)
        return false;
    const std::string title = RegistryEditorTitle();
    // Each of the editor's windows (the question, then its answer) gets one
    // "y", once it is there; until the editor has ended.
    std::set<DeskWindowId> answered;
    QElapsedTimer clock;
    clock.start();
    while (TaskRunning(editor)) {
        if (clock.elapsed() >= limitMs)
            return false;
        if (auto window = unansweredWindow(editor, title, answered); window && Desk().raiseWindow(*window)) {
            answered.insert(*window);
            SendKeys("y");
        }
        WaitRealTime(kLookAgainMs);
    }
    return TaskExitCode(editor) == 0ul;
}

} // namespace kivora
