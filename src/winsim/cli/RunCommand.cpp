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
        return 0;
    }
    out << "started " << path << " as task " << task->id << " (" << task->kind << ")\n";
    reportSettled(machine, static_cast<TaskId>(task->id), out);
    return 0;
}

int runBootCommand(Machine&, const std::vector<std::string>&, std::ostream&, std::ostream& err)
{
    err << "winsim boot: the restart's DOS phase is not built yet\n";
    return 2;
}

} // namespace winsim::cli
