#pragma once
// The registry checker of Windows 95/98 (SCANREG.EXE), as far as a restart
// needs it: /FIX rebuilds the registry files of the Windows folder (USER.DAT
// and SYSTEM.DAT), each read whole and written again compacted, in one step,
// with its attributes. A file it cannot read is left as it is and reported.
// What it did goes to state/scanreg.log.
#include <string>
#include <vector>

namespace winsim {

class Machine;

struct RegistryCheck {
    bool ok = true;
    std::vector<std::string> problems; // UTF-8
};

RegistryCheck runRegistryChecker(Machine& machine, const std::string& parameters);

} // namespace winsim
