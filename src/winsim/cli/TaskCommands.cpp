/*
 * Each command converts its UTF-8 arguments to the machine's code page, acts through the
 * task-control or shell layer, and prints what happened. Open and keys pass the task they reached
 * to reportSettled. It waits at most kSettleLimit, then reads a fresh task table to say whether
 * the task ended, is still working or waits for input. Exit status is 2 for a wrong argument, 1
 * when the machine refused, and 0 otherwise.
 */
#include "winsim/cli/TaskCommands.h"

#include "winsim/api/Shell.h"
#include "winsim/programs/KeyNotation.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <charconv>

namespace winsim::cli {
namespace {

constexpr std::chrono::seconds kSettleLimit{30};

// Puts one blank between words, so the words "Setup" and "Wizard" give "Setup Wizard".
std::string joined(const std::vector<std::string>& args)
{
    std::string line;
    for (const auto& a : args)
        line += (line.empty() ? "" : " ") + a;
    return line;
}

// Accepts only a whole decimal number above zero. "0", "", "3x" and " 3" all give nullopt.
std::optional<TaskId> taskId(const std::string& text)
{
    TaskId id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size() || id == 0)
        return std::nullopt;
    return id;
}

} // namespace

void reportSettled(Machine& machine, TaskId task, std::ostream& out)
{
    // The table is read after the wait, so a task that ended is reported as ended even when the
    // wait ran out.
    const bool settled = waitUntilSettled(machine, task, kSettleLimit);
    const auto table = taskTable(machine);
    const TaskRecord* record = table.task(task);
    // A task missing from the table counts as ended, and no exit code is printed for it.
    if (!record || record->ended) {
        out << "task " << task << " ended";
        if (record)
            out << " (exit code " << record->exitCode << ")";
        out << "\n";
        return;
    }
    if (!settled) {
        out << "task " << task << " is still at work\n";
        return;
    }
    out << "task " << task << " waits for input";
    const int cp = machine.codePage();
    // Every window of the task that can be activated is named, so one line may name several
    // windows.
    for (const auto& w : table.windows())
        if (w.task == task && table.canActivate(w.handle))
            out << " in window " << w.handle << " \"" << text::toUtf8(w.title, cp) << "\"";
    out << "\n";
}

int runOpenCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << "winsim open: missing WINPATH\n";
        return 2;
    }
    const int cp = machine.codePage();
    const std::string path = text::fromUtf8(joined(args), cp);
    // The whole joined text is the file to open, with no verb, parameters or folder.
    // SEE_MASK_NOCLOSEPROCESS asks for the started process to be reported back.
    winapi::SHELLEXECUTEINFOA request{sizeof(winapi::SHELLEXECUTEINFOA),
                                      winapi::SEE_MASK_NOCLOSEPROCESS,
                                      nullptr,
                                      nullptr,
                                      path.c_str(),
                                      nullptr,
                                      nullptr,
                                      winapi::SW_SHOWNORMAL,
                                      0,
                                      0};
    if (!winapi::ShellExecuteExA(&request)) {
        err << "winsim open: cannot open " << joined(args) << "\n";
        return 1;
    }
    // A process id of 0 means no task was started for the file, so there is nothing to wait for.
    if (request.dwProcessId == 0) {
        out << "opened " << joined(args) << "\n";
        return 0;
    }
    out << "started task " << request.dwProcessId << " for " << joined(args) << "\n";
    // The process id is used as the task id.
    reportSettled(machine, request.dwProcessId, out);
    return 0;
}

int runActivateCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // "--task ID" is recognised only as exactly two words. Any other word list is a title, so
    // "activate --task" alone looks for a window titled "--task".
    if (args.size() == 2 && args[0] == "--task") {
        auto id = taskId(args[1]);
        if (!id) {
            err << "winsim activate: wrong ID \"" << args[1] << "\"\n";
            return 2;
        }
        if (!activateTask(machine, *id)) {
            err << "winsim activate: task " << *id << " has no window that can be activated\n";
            return 1;
        }
        out << "activated task " << *id << "\n";
        return 0;
    }
    if (args.empty()) {
        err << "winsim activate: missing TITLE or --task ID\n";
        return 2;
    }
    const std::string title = text::fromUtf8(joined(args), machine.codePage());
    auto window = activateTitle(machine, title);
    if (!window) {
        err << "winsim activate: no window titled \"" << joined(args) << "\" can be activated\n";
        return 1;
    }
    out << "activated window " << *window << "\n";
    return 0;
}

int runKeysCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "winsim keys: expected KEYS (one argument)\n";
        return 2;
    }
    // An empty result is refused as well, so "" is a wrong argument rather than a keystroke-free
    // success.
    auto typed = parseKeyNotation(text::fromUtf8(args[0], machine.codePage()), machine.codePage());
    if (!typed || typed->empty()) {
        err << "winsim keys: wrong KEYS \"" << args[0] << "\": characters, ~, {ENTER}, {ESC}, {TAB} or {c}\n";
        return 2;
    }
    // The answer is the task of the foreground window, or 0 when no window is in the foreground.
    const TaskId task = typeKeys(machine, *typed);
    if (task == 0) {
        err << "winsim keys: no window is in the foreground\n";
        return 1;
    }
    out << "typed to task " << task << "\n";
    reportSettled(machine, task, out);
    return 0;
}

int runEndCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 1 && args[0] == "--all") {
        out << "ended " << endAllTasks(machine) << " tasks\n";
        return 0;
    }
    // An ID is read only from exactly one word, so "end 3 4" is a wrong argument.
    auto id = args.size() == 1 ? taskId(args[0]) : std::nullopt;
    if (!id) {
        err << "winsim end: expected ID or --all\n";
        return 2;
    }
    auto record = findTask(machine, *id);
    if (!record || record->ended) {
        err << "winsim end: task " << *id << " is not running\n";
        return 1;
    }
    // Runs only after the task was found still running, so a task that is unknown or already ended
    // exits 1 before this call.
    endTask(machine, *id, std::chrono::seconds(3));
    out << "ended task " << *id << "\n";
    return 0;
}

} // namespace winsim::cli
