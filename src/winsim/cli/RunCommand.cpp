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
    auto [program, parameters] = splitCommandLine(text::fromUtf8(line, machine.codePage()));
    if (program.empty()) {
        err << "winsim run: missing COMMANDLINE\n";
        return 2;
    }
    const int cp = machine.codePage();
    auto path = findOnSearchPath(machine, program);
    if (!path) {
        err << "winsim run: no such program: " << text::toUtf8(program, cp) << "\n";
        return 1;
    }
    if (!isProgramFile(machine, *path)) {
        err << "winsim run: not a program: " << text::toUtf8(*path, cp) << "\n";
        return 2;
    }
    std::string error;
    auto task = startTask(machine, *path, parameters, 1, &error);
    if (!task) {
        err << "winsim run: cannot start " << text::toUtf8(*path, cp) << ": " << error << "\n";
        return 1;
    }
    if (task->ended) {
        out << "ran " << text::toUtf8(*path, cp) << " (" << task->kind << ")\n";
        return 0;
    }
    out << "started " << text::toUtf8(*path, cp) << " as task " << task->id << " (" << task->kind << ")\n";
    reportSettled(machine, static_cast<TaskId>(task->id), out);
    return 0;
}

int runBootCommand(Machine&, const std::vector<std::string>&, std::ostream&, std::ostream& err)
{
    err << "winsim boot: the restart's DOS phase is not built yet\n";
    return 2;
}

} // namespace winsim::cli
