#pragma once
// The lines a machine recorded in one of its state logs (restart.log,
// opened.log ...), for tests that check what was asked of Windows.
#include "winsim/machine/Machine.h"

#include <fstream>
#include <string>
#include <vector>

namespace kivora::testing {

inline std::vector<std::string> stateLog(const winsim::Machine& machine, const std::string& file)
{
    std::vector<std::string> lines;
    std::ifstream in(machine.stateFolder() / file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace kivora::testing
