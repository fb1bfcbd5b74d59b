#pragma once
#include "winsim/machine/Machine.h"

#include <ostream>
#include <string>
#include <vector>

namespace winsim::cli {

// status: the machine's facts, its running tasks with their windows, documents opened
// without a desktop, and restart requests.
int runStatusCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace winsim::cli
