#pragma once
// The Linux side of starting the program: `kivora [OPTION...] [WINDOWS
// COMMAND LINE...]`. Options of this side (StartHelp.h lists them) never reach
// the Windows command line, which is the remaining words joined by single
// blanks; an unknown word starting with "--" before it is an error.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kivora {

struct StartOptions {
    std::optional<std::filesystem::path> machine;
    std::string commandLine; // in UTF-8; converted to the machine's code page on use
    bool help = false;
    bool version = false;
    std::string error;
};

StartOptions parseStartOptions(const std::vector<std::string>& args);

// Opens the machine, makes it current and runs the program on it.
int runProgram(int argc, char** argv);

} // namespace kivora
