#pragma once
// A parsed absolute Windows path: a drive letter and its components, with
// "." dropped and ".." taken back towards the root, never above it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winsim {

struct WinPath {
    char drive = 'C';                    // upper case
    std::vector<std::string> components; // bytes in the code page

    // Accepts "C:\A\B", "c:/a/b", "C:" and "C:\"; refuses relative paths,
    // UNC paths and names with characters Windows does not allow.
    static std::optional<WinPath> parse(std::string_view text, int codePage);

    bool isRoot() const { return components.empty(); }
    WinPath parent() const;
    WinPath child(const std::string& name) const;
    std::string name() const { return components.empty() ? std::string() : components.back(); }
    std::string toString() const; // "C:\A\B", "C:\" for the root
};

// True when `name` is a file name Windows accepts (no \ / : * ? " < > |,
// no control characters, not empty, not "." or "..").
bool isValidWindowsName(std::string_view name, int codePage);

} // namespace winsim
