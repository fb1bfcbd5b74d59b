#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace winsim::cli {

// Runs one `winsim` command line (without the program name). Exit status:
// 0 done, 1 a key, value, file or entry that does not exist, 2 a wrong argument.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The commands run() knows, and its usage lines (the help is checked against both).
std::vector<std::string> commandNames();
std::string usageText();

} // namespace winsim::cli
