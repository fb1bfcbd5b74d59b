// winsim: makes and inspects simulated Windows machines.
#include "winsim/cli/Commands.h"
#include "winsim/programs/TaskHost.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // The internal entry that runs a started program as a task of its own.
    if (!args.empty() && args[0] == winsim::kTaskHostSwitch)
        return winsim::runTaskHost(std::vector<std::string>(args.begin() + 1, args.end()));
    return winsim::cli::run(args, std::cout, std::cerr);
}
