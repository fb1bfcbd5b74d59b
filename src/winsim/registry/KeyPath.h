#pragma once
// Registry key paths: names separated by backslashes, bytes in the machine's
// code page. In code page 932 the trail byte of a double-byte character may
// be 0x5C, the backslash; such a byte belongs to the name, it is no separator.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace winsim::reg {

// The names of a path; empty names (doubled or trailing backslashes) are dropped.
std::vector<std::string> splitKeyPath(std::string_view path, int codePage);

// The first `count` names joined with backslashes (all of them by default).
std::string joinKeyPath(const std::vector<std::string>& names, std::size_t count = static_cast<std::size_t>(-1));

// True when two names are the same but for the letter case of ASCII letters;
// the trail bytes of double-byte characters are compared as they are.
bool sameName(std::string_view a, std::string_view b, int codePage);

// The long name of a predefined root given by its long or short name, without
// regard to case ("hklm" -> "HKEY_LOCAL_MACHINE"); empty for any other name.
std::string rootLongName(std::string_view name);

} // namespace winsim::reg
