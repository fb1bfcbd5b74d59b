#pragma once
// What `kivora --help`, `kivora --version` and the manual page tell: one
// table of the Linux-side options, read both by the parser and by the help,
// so that the two cannot drift apart.
#include <string>
#include <vector>

namespace kivora {

struct StartOptionInfo {
    const char* name;     // "--machine"
    const char* argument; // "DIR", or "" for a flag
    const char* meaning;
};

// Every option of the Linux side, in the order the help lists them.
const std::vector<StartOptionInfo>& startOptionTable();

// The option of that name, or nullptr.
const StartOptionInfo* findStartOption(const std::string& name);

// The whole text of `kivora --help`.
std::string startHelpText();

// "kivora 3.3.9".
std::string versionText();

} // namespace kivora
