#pragma once
// The notation in which a program's runtime names keystrokes (SendKeys):
// characters stand for themselves, "~" and "{ENTER}" are Enter ("\r"),
// "{ESC}" Escape ("\x1b"), "{TAB}" Tab, and one character in braces is that
// character ("{+}", "{{}", "{}}"). Shift, Ctrl and Alt ("+", "^", "%"),
// groups in parentheses and repeat counts are not understood.
#include <optional>
#include <string>
#include <string_view>

namespace winsim {

// The characters the keys type, in the code page; nullopt when the notation
// is not understood. Walked character by character: a Shift-JIS trail byte
// can look like '{', '}' or '~'.
std::optional<std::string> parseKeyNotation(std::string_view keys, int codePage);

} // namespace winsim
