#pragma once
// The buffer contract of GetPrivateProfileString: what lands in the caller's
// buffer of `size` bytes and what the call returns.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace winsim::profile {

// One text: cut to size - 1 bytes and NUL-terminated; returns the bytes
// copied, the NUL not counted. Nothing is written when size is 0. The cut is
// by bytes, as on Windows 95/98, even inside a double-byte character.
std::uint32_t copyText(std::string_view text, char* buffer, std::uint32_t size);

// A list of names, each followed by a NUL, and one more NUL after the last.
// Returns the bytes of the names with their NULs (not the final one). When
// the list does not fit, the buffer holds as much as fits and two NULs and
// the call returns size - 2; as on Windows a buffer that would hold the list
// exactly, with no byte to spare, counts as too small. An empty list is a
// single NUL and returns 0; so does any list in a buffer of one byte.
std::uint32_t copyList(const std::vector<std::string>& names, char* buffer, std::uint32_t size);

} // namespace winsim::profile
