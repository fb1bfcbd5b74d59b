#pragma once
// Code-page text as the program walks it: characters of one or two bytes
// (in Shift-JIS a second byte may look like '\' or a letter), ASCII letters
// compared without regard to case, and a separator found only where a
// character starts. The code page is the machine's unless one is named.
#include <string>
#include <string_view>

namespace kivora {

// True when the byte starts a two-byte character.
bool IsLeadByte(unsigned char byte, int codePage);
// Length in bytes (1 or 2) of the character that starts at `pos`.
std::size_t CharLength(std::string_view text, std::size_t pos, int codePage);
std::size_t CharLength(std::string_view text, std::size_t pos);

// ASCII letters upper-cased; the bytes of two-byte characters left alone.
std::string UpperAscii(std::string_view text, int codePage);
std::string UpperAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b, int codePage);
// The order of names in the program's lists: by their UpperAscii forms.
bool LessIgnoringCase(std::string_view a, std::string_view b);

// Where the last `separator` stands as a character of its own; npos when
// there is none.
std::size_t FindLastSeparator(std::string_view text, char separator);
// Where `what` first stands at or after `from`, beginning where a character
// of `text` begins (so never inside a two-byte character); npos when it
// does not. Letters are compared as they are.
std::size_t FindText(std::string_view text, std::string_view what, std::size_t from = 0);

} // namespace kivora
