#pragma once
// The small rules of the profile-file text that reading and writing share:
// which bytes are blanks, how names and values are trimmed, and how names are
// compared. Everything works on bytes of the machine's code page.
#include <string>
#include <string_view>

namespace winsim::profile {

// Blanks around names and values inside a file: space, tab, vertical tab and
// form feed. None of them can be the trail byte of a double-byte character
// (trail bytes start at 0x40), so trimming from either end is DBCS-safe.
bool isFileBlank(char c);
std::string_view trimFileBlanks(std::string_view text);
std::string_view trimTrailingFileBlanks(std::string_view text);

// Section and key names passed by a caller lose their leading and trailing
// spaces; tabs stay, as Windows keeps them.
std::string_view trimArgumentSpaces(std::string_view name);

// The form of a name used to compare names without regard to case: ASCII
// letters upper-cased, the trail bytes of double-byte characters untouched
// (on code page 932 a trail byte can look like a lower-case letter), and on
// code page 1252 the accented letters folded too, as Windows' own
// case-insensitive comparison does.
std::string foldName(std::string_view name, int codePage);

// A value read from a file loses one pair of matching outer quotes, double
// or single ("abc" and 'abc' give abc; "abc' stays as it is).
std::string_view stripMatchingQuotes(std::string_view value);

// The position of the first `wanted` byte that starts a character (not the
// trail byte of a double-byte one) in [0, text.size()), or npos.
std::size_t findCharacter(std::string_view text, char wanted, int codePage);

} // namespace winsim::profile
