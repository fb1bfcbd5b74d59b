/*
 * Walks byte strings one character at a time in a code page. Searches and case folding therefore
 * look only at the first byte of each character and never split a two-byte pair.
 */
#include "platform/CodePageText.h"

#include "platform/AppInfo.h"
#include "winsim/api/Text.h"

namespace kivora {

bool IsLeadByte(unsigned char byte, int codePage)
{
    return winapi::IsDBCSLeadByteEx(static_cast<winapi::UINT>(codePage), byte) != 0;
}

std::size_t CharLength(std::string_view text, std::size_t pos, int codePage)
{
    // A lead byte in the last position counts as one byte, so a cut-off pair never steps past the
    // end.
    return pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos]), codePage) ? 2 : 1;
}

std::size_t CharLength(std::string_view text, std::size_t pos) { return CharLength(text, pos, AppCodePage()); }

std::string UpperAscii(std::string_view text, int codePage)
{
    std::string upper(text);
    // Stepping by characters skips second bytes, so a trail byte that falls in 'a'..'z' stays as
    // it is.
    for (std::size_t pos = 0; pos < upper.size(); pos += CharLength(upper, pos, codePage)) {
        if (upper[pos] >= 'a' && upper[pos] <= 'z')
            upper[pos] = static_cast<char>(upper[pos] - 'a' + 'A');
    }
    return upper;
}

std::string UpperAscii(std::string_view text) { return UpperAscii(text, AppCodePage()); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b, int codePage)
{
    return a.size() == b.size() && UpperAscii(a, codePage) == UpperAscii(b, codePage);
}

bool LessIgnoringCase(std::string_view a, std::string_view b) { return UpperAscii(a) < UpperAscii(b); }

std::size_t FindLastSeparator(std::string_view text, char separator)
{
    const int codePage = AppCodePage();
    std::size_t found = std::string_view::npos;
    // Every character is visited and the last match wins: in "a\b\c" the result is 3.
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos, codePage)) {
        if (text[pos] == separator)
            found = pos;
    }
    return found;
}

std::size_t FindText(std::string_view text, std::string_view what, std::size_t from)
{
    const int codePage = AppCodePage();
    // The walk starts at 0 even when `from` is larger, so a match is only ever found on a
    // character boundary.
    for (std::size_t pos = 0; pos + what.size() <= text.size(); pos += CharLength(text, pos, codePage)) {
        if (pos >= from && text.compare(pos, what.size(), what) == 0)
            return pos;
    }
    return std::string_view::npos;
}

} // namespace kivora
