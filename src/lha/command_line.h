// Splitting and parsing archiver command lines.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lha::detail {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits at unquoted spaces. Double quotes group and are removed; text
// right after a closing quote joins the same argument, so
// "C:\\Target\\Store"\\ gives C:\\Target\\Store\\. Backslashes are plain
// bytes (a path may end in one just before its closing quote).
std::vector<std::string> splitCommandLine(std::string_view line);

struct Command {
    char verb = 0;
    std::vector<std::string> switches;   // "r2", "x1", "jss", "gu1", ...
    std::vector<std::string> arguments;  // archive first, then the rest
};

// Throws UsageError for an empty line, a missing command or archive.
Command parseCommand(std::string_view line);

}  // namespace lha::detail
