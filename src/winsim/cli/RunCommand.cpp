/*
 * Joins the words with blanks into one command line, converts it to the machine's code page and
 * starts it with startCommandLine. If no task comes back, NoCommand and NotAProgram count as wrong
 * arguments (exit 2) and any other failure exits 1. A task that has already ended is reported with
 * its problems, and its exit code picks 0 or 1. A task still running goes to reportSettled, which
 * waits and then says how it stands.
 */
#include "winsim/cli/RunCommand.h"

#include "winsim/cli/TaskCommands.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

namespace winsim::cli {

int runRunCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string line;
    for (const auto& a : args)
        line += (line.empty() ? "" : " ") + a;
    StartFailure failure = StartFailure::None;
    std::string error;
    auto task = startCommandLine(machine, text::fromUtf8(line, machine.codePage()), 1, &failure, &error);
    if (!task) {
        const bool wrong = failure == StartFailure::NoCommand || failure == StartFailure::NotAProgram;
        err << "winsim run: " << (failure == StartFailure::NoCommand ? "missing COMMANDLINE" : error) << "\n";
        return wrong ? 2 : 1;
    }
    const std::string path = text::toUtf8(task->program, machine.codePage());
    if (task->ended) {
        out << "ran " << path << " (" << task->kind << ")\n";
        // A batch file whose lines failed, or an archive that did not unpack whole.
        for (const auto& problem : task->problems)
            err << "winsim run: " << problem << "\n";
        return task->exitCode == 0 ? 0 : 1;
    }
    out << "started " << path << " as task " << task->id << " (" << task->kind << ")\n";
    reportSettled(machine, static_cast<TaskId>(task->id), out);
    return 0;
}

} // namespace winsim::cli
