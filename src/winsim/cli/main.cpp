// winsim: makes and inspects simulated Windows machines.
#include "winsim/cli/Commands.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return winsim::cli::run(args, std::cout, std::cerr);
}
