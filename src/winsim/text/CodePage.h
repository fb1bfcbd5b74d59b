#pragma once
// The machine's ANSI code page: 932 (Shift-JIS, Japanese) or 1252 (Western).
// Windows names, paths and file contents are byte strings in that code page;
// they become UTF-8 only at the edges (host file names, Qt, the terminal).
#include <optional>
#include <string>
#include <string_view>

namespace winsim::text {

// True when `byte` starts a two-byte character in the code page.
bool isLeadByte(unsigned char byte, int codePage);

// Conversions; characters that have no form in the target become '?'
// (one each), and `replaced` (when given) counts them.
std::string toUtf8(std::string_view bytes, int codePage);
std::string fromUtf8(std::string_view utf8, int codePage, std::size_t* replaced = nullptr);
std::u16string utf8ToUtf16(std::string_view utf8);
// Why a UTF-8 text cannot become code-page bytes without loss ("not UTF-8",
// "holds characters code page N cannot hold"); nullopt when it can.
std::optional<std::string> lossInCodePage(std::string_view utf8, int codePage);
std::string utf16ToUtf8(std::u16string_view utf16, std::size_t* replaced = nullptr);

// ASCII letters upper-cased, the trail bytes of double-byte characters left
// alone (a Shift-JIS trail byte can look like a lower-case letter).
std::string toUpper(std::string_view bytes, int codePage);
bool equalsIgnoreCase(std::string_view a, std::string_view b, int codePage);

// True when the last character is a backslash (a Shift-JIS character can
// end in the byte 0x5C, which is no separator).
bool endsWithBackslash(std::string_view bytes, int codePage);

// Length in bytes of the character starting at `pos` (1 or 2).
std::size_t charLength(std::string_view bytes, std::size_t pos, int codePage);

// Path separators ('\\' or '/') read as characters: in Shift-JIS the second
// byte of a character such as 表 or ソ is 0x5C, which is no separator.
// findLastSeparator gives the position of the last one (npos when none).
std::size_t findLastSeparator(std::string_view bytes, int codePage);
bool endsWithSeparator(std::string_view bytes, int codePage);
bool hasSeparator(std::string_view bytes, int codePage);

} // namespace winsim::text
