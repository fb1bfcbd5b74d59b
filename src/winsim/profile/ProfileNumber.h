#pragma once
// How GetPrivateProfileInt turns a value into a number, as Windows 95/98 do:
// leading blanks skipped, an optional '-', then the decimal digits up to the
// first other character; the number wraps around modulo 2^32 like the
// unsigned arithmetic of the original. No digits give 0.
//
// Windows NT differs in one place: it also accepts a leading '+', where
// 95/98 give 0 for "+1". Neither reads hexadecimal: "0x1A" gives 0.
#include <cstdint>
#include <string_view>

namespace winsim::profile {

std::uint32_t parseProfileInt(std::string_view value);

} // namespace winsim::profile
