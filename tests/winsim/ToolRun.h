#pragma once
// Runs the winsim tool as a separate process on a test machine, as a script
// would, or in this process, and keeps its exit status and output.
#include "winsim/TestMachine.h"
#include "winsim/cli/Commands.h"
#include "winsim/io/HostFile.h"

#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace winsim::testing {

struct ToolOutcome {
    int status = -1;
    std::string out, err;
};

// `winsim --machine DIR ARGS...`
inline ToolOutcome runTool(const TestMachine& machine, std::vector<std::string> args)
{
    args.insert(args.begin(), {WINSIM_TOOL, "--machine", machine.folder().string()});
    const auto outFile = machine.folder() / "cli.out";
    const auto errFile = machine.folder() / "cli.err";
    pid_t pid = ::fork();
    if (pid == 0) {
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ToolOutcome o;
    int status = 0;
    ::waitpid(pid, &status, 0);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = io::readFile(outFile).value_or("");
    o.err = io::readFile(errFile).value_or("");
    return o;
}

// `winsim ARGS...` run in this process.
inline ToolOutcome runToolInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = cli::run(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace winsim::testing
