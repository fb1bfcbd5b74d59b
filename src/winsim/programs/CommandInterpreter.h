#pragma once
// The machine's command interpreter for batch files: enough of the DOS
// commands for the batch files Windows programs write (ATTRIB, COPY, DEL,
// ECHO, REM, SET, CD, CALL, IF EXIST, running programs). Commands are one
// table of names and small handlers.
#include "winsim/machine/Machine.h"

#include <string>
#include <vector>

namespace winsim {

struct BatchRun {
    bool ok = true;                   // every line ran
    std::vector<std::string> output;  // what the commands printed (code page)
};

// Runs a batch file with its own folder as the current folder.
BatchRun runBatchFile(Machine& machine, const std::string& batchPath, const std::string& parameters);

// Runs one command line in `currentFolder`.
bool runCommandLine(Machine& machine, std::string& currentFolder, const std::string& line, BatchRun& run);

} // namespace winsim
