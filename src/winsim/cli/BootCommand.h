#pragma once
// The restart of the machine and the links that let it start host programs:
//
//   boot                          restarts the machine (MachineBoot.h), printing
//                                 each phase; WINSIM_RUNONCE_WAIT (seconds) sets
//                                 how long each HKLM RunOnce command is waited for
//   link WINPATH HOSTPROGRAM      starting WINPATH on the machine runs HOSTPROGRAM
//                                 with --machine DIR and the rest of the command line
#include "winsim/machine/Machine.h"

#include <ostream>
#include <string>
#include <vector>

namespace winsim::cli {

int runBootCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runLinkCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace winsim::cli
