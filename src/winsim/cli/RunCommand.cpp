#include "winsim/cli/RunCommand.h"

#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

namespace winsim::cli {
namespace {

// Splits "prog args" or "\"C:\\A B\\prog.exe\" args" into program and parameters.
std::pair<std::string, std::string> splitCommandLine(const std::string& line)
{
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    if (line[start] == '"') {
        auto close = line.find('"', start + 1);
        std::string program = line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        std::string rest = close == std::string::npos ? "" : line.substr(close + 1);
        return {program, rest.empty() ? rest : rest.substr(rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' '))};
    }
    auto space = line.find(' ', start);
    if (space == std::string::npos)
        return {line.substr(start), ""};
    return {line.substr(start, space - start), line.substr(space + 1)};
}

} // namespace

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
    auto task = startTask(machine, *path, parameters, 1);
    if (!task) {
        err << "winsim run: not a program: " << text::toUtf8(*path, cp) << "\n";
        return 2;
    }
    if (task->id == 0)
        out << "ran " << text::toUtf8(*path, cp) << " (" << task->kind << ")\n";
    else
        out << "started " << text::toUtf8(*path, cp) << " as task " << task->id << " (" << task->kind << ")\n";
    return 0;
}

int runBootCommand(Machine&, const std::vector<std::string>&, std::ostream&, std::ostream& err)
{
    err << "winsim boot: the restart's DOS phase is not built yet\n";
    return 2;
}

} // namespace winsim::cli
