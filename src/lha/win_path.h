// Small helpers for Windows-style byte-string paths.
//
// Paths are bytes in the machine's ANSI code page. In a double-byte code
// page such as 932 (Shift-JIS) the second byte of a character can be 0x5C,
// the backslash, or an ASCII letter, so every helper walks the text one
// character at a time from its start: a backslash is a separator only
// where a character begins, and case folding leaves second bytes alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lha::detail {

// True when `byte` starts a two-byte character in `codePage` (932, 936,
// 949 and 950 are double-byte; every other code page is single-byte).
bool isLeadByte(unsigned char byte, int codePage);
// Bytes of the character starting at `pos`: 2 for a lead byte with a byte
// after it, otherwise 1.
std::size_t charLength(std::string_view text, std::size_t pos, int codePage);
// Offset of the last backslash that is a character of its own, or npos.
std::size_t lastSeparator(std::string_view path, int codePage);
bool endsWithSeparator(std::string_view path, int codePage);

// Collapses runs of backslashes and drops trailing ones: "C:\\A\\\\" -> "C:\\A".
std::string normalizePath(std::string_view path, int codePage);
std::string joinPath(std::string_view folder, std::string_view name, int codePage);
std::string parentPath(std::string_view path, int codePage);
std::string_view lastComponent(std::string_view path, int codePage);
std::vector<std::string> splitPath(std::string_view path, int codePage);
// ASCII letters compared without case; double-byte characters exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b, int codePage);
// '*' and '?' wildcards; '?' stands for one character (one or two bytes).
bool matchWildcard(std::string_view pattern, std::string_view text, int codePage);
// '*' and '?' lie below every second-byte range, so a byte scan is exact.
bool hasWildcard(std::string_view text);

}  // namespace lha::detail
