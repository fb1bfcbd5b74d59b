#pragma once
#include "winsim/machine/Machine.h"

#include <ostream>
#include <string>
#include <vector>

namespace winsim::cli {

// run COMMANDLINE: starts a program of the machine (the words are joined
// into one Windows command line; the first, quoted or not, names the program)
// and waits, at most 30 seconds, until it has ended or waits for input. A
// batch file whose lines failed names each on standard error and exits 1.
int runRunCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace winsim::cli
