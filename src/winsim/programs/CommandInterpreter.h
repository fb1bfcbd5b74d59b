#pragma once
// The machine's command interpreter for batch files. It runs in two worlds:
// an MS-DOS box under Windows (`winsim run X.BAT`, a batch file a program
// starts), where long names work and the environment is a copy of the
// machine's; and real-mode DOS during a restart, where only 8.3 names exist,
// SET changes the environment Windows will start with, and WIN hands over to
// Windows. The commands themselves are one table (DosCommands.h).
#include "winsim/machine/Machine.h"
#include "winsim/programs/DosEnvironment.h"

#include <map>
#include <string>
#include <vector>

namespace winsim {

struct BatchRun {
    bool ok = true;                    // every line ran
    std::vector<std::string> output;   // what the commands printed (code page)
    std::vector<std::string> failures; // each failed line with DOS's message
    bool windowsStarted = false;       // WIN ran: the batch does not go on
};

// What the interpreter keeps from line to line.
struct DosSession {
    explicit DosSession(Machine& m) : machine(m) {}
    Machine& machine;
    std::string folder;                 // current folder, "C:\" at a root
    std::map<char, std::string> drives; // the current folder of each drive used
    DosEnvironment environment;
    bool realMode = false; // only 8.3 names resolve; no Windows programs
};

// Runs a batch file in an MS-DOS box: its own folder current, the machine's
// environment copied in (changes stay in the box).
BatchRun runBatchFile(Machine& machine, const std::string& batchPath, const std::string& parameters);

// Runs a batch file in `session` (its current folder and environment are
// used and changed). A batch named on a line without CALL takes over and
// the first does not go on; one named with CALL runs and comes back.
void runBatchIn(DosSession& session, const std::string& batchPath, const std::string& parameters, BatchRun& run);

} // namespace winsim
