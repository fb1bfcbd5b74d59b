#pragma once
// What `winsim --help`, `winsim COMMAND --help` and `winsim --version` tell.
// The options before the command are one table that the command line's
// parser reads too; each command has one entry of help.
#include <string>
#include <vector>

namespace winsim::cli {

struct ToolOption {
    const char* name;     // "--machine"
    const char* argument; // "DIR", or "" for a flag
    const char* meaning;
};

struct CommandHelp {
    const char* name;
    const char* text; // what it does, its arguments and options, one item a line
};

const std::vector<ToolOption>& toolOptions();
const ToolOption* findToolOption(const std::string& name);
const std::vector<CommandHelp>& commandHelpTable();

// The whole `winsim --help`; `usage` is the list of command lines.
std::string toolHelpText(const std::string& usage);
// `winsim COMMAND --help`: the command's lines of `usage`, then its entry.
// Empty for a command without one.
std::string commandHelpText(const std::string& command, const std::string& usage);

std::string toolVersionText();

} // namespace winsim::cli
