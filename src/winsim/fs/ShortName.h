#pragma once
// 8.3 short names as Windows makes them. Lengths count bytes of the code
// page, so a double-byte character takes two of the eight places and is never
// split.
#include <functional>
#include <string>
#include <string_view>

namespace winsim {

// True when the name already has the 8.3 form (ignoring letter case): then
// its short name is the name upper-cased, without a "~n" tail.
bool fitsEightDotThree(std::string_view name, int codePage);

// The short name for `longName`, given a test for names already taken in the
// same folder (compared upper-case): BASE~n.EXT with the lowest free n.
std::string makeShortName(std::string_view longName, int codePage,
                          const std::function<bool(const std::string&)>& taken);

} // namespace winsim
