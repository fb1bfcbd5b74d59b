#pragma once
// The changes WritePrivateProfileString makes, computed on a file's bytes.
// Each gives the new bytes, or nullopt when the file would not change. Only
// the lines a change is about are touched: every other byte (comments, odd
// lines, blank lines, line breaks of any kind) is carried over as it was.
// Lines that are written end with CR LF.
#include "winsim/profile/ProfileDocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace winsim::profile {

// Sets section/key to value: an existing entry's line is rewritten in place
// (its name keeps the spelling of the file), a new entry goes after the last
// entry of its section (before the blank lines that end it, or right after
// the header of a section without entries), and a new section goes at the
// very end of the file, with no blank line put before it (as Windows does).
// Names lose their surrounding spaces; the value is written as given up to
// its first line break, so that a value can never add lines of its own.
std::optional<std::string> withValue(const ProfileDocument& document, std::string_view section, std::string_view key,
                                     std::string_view value);

// Removes the entry's line; the section stays, even when it is left empty.
std::optional<std::string> withoutKey(const ProfileDocument& document, std::string_view section, std::string_view key);

// Removes the section's header and its entries. Comments, blank lines and
// other lines among them stay, as they do on Windows.
std::optional<std::string> withoutSection(const ProfileDocument& document, std::string_view section);

} // namespace winsim::profile
