#pragma once
// `winsim ini get WINPATH SECTION KEY` and
// `winsim ini set WINPATH SECTION KEY VALUE`: profile files of a machine from
// the Linux side, with the semantics of the profile functions a program on
// the machine calls. Arguments are UTF-8 and reach the machine in its code
// page; the value printed is converted back. A WINPATH without a full path
// is in the Windows directory, as for the profile functions.
//
// Exit status: 0 done; 1 the file, section or key does not exist, or the
// file cannot be written (read-only, missing folder); 2 a wrong argument,
// named on standard error.
#include <ostream>
#include <string>
#include <vector>

namespace winsim {

class Machine;

// `args` are the words after "ini" ("get" or "set" first).
int runIniCommand(Machine& machine, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace winsim
