/*
 * Turns a keystroke notation into the bytes it types. The input is walked one code-page character
 * at a time. Braced names go to namedKey, and plain characters and "~" are handled in place. Any
 * unclosed brace, unknown name or unsupported special character makes the whole result nullopt,
 * not a partial string.
 */
#include "winsim/programs/KeyNotation.h"

#include "winsim/text/CodePage.h"

namespace winsim {
namespace {

std::optional<std::string> namedKey(std::string_view name, int codePage)
{
    // The name is upper-cased by the code page, so "{enter}", "{Esc}" and "{TAB}" all match.
    const std::string upper = text::toUpper(name, codePage);
    if (upper == "ENTER")
        return "\r";
    if (upper == "ESC" || upper == "ESCAPE")
        return "\x1b";
    if (upper == "TAB")
        return "\t";
    // One character in braces is that character itself.
    if (!name.empty() && text::charLength(name, 0, codePage) == name.size())
        return std::string(name);
    // An empty name, or a longer one that is not a known key, is rejected; for example "{ENTER 2}"
    // upper-cases to "ENTER 2", which matches nothing and is more than one character.
    return std::nullopt;
}

} // namespace

std::optional<std::string> parseKeyNotation(std::string_view keys, int codePage)
{
    std::string typed;
    for (std::size_t i = 0; i < keys.size();) {
        const std::size_t length = text::charLength(keys, i, codePage);
        const std::string_view key = keys.substr(i, length);
        i += length;
        if (key == "~") {
            typed += '\r';
        } else if (key == "{") {
            // "{}}" names the closing brace: the name is at least one character long.
            std::size_t close = i + (i < keys.size() ? text::charLength(keys, i, codePage) : 0);
            // The scan for '}' starts one character past the opening brace, so in "{}}" i is 1,
            // close starts at 2 and stops there, giving the name "}".
            while (close < keys.size() && keys[close] != '}')
                close += text::charLength(keys, close, codePage);
            // No closing brace before the end of the input: the notation is not understood.
            if (close >= keys.size())
                return std::nullopt;
            auto named = namedKey(keys.substr(i, close - i), codePage);
            if (!named)
                return std::nullopt;
            typed += *named;
            // Resumes just after the closing brace; the characters inside it were consumed by
            // namedKey.
            i = close + 1;
        } else if (key == "+" || key == "^" || key == "%" || key == "(" || key == ")" || key == "}" || key == "[" ||
                   key == "]") {
            // Unbraced modifier, grouping and closing-bracket characters are not supported, so the
            // whole notation fails rather than typing them literally.
            return std::nullopt;
        } else {
            typed += key;
        }
    }
    return typed;
}

} // namespace winsim
