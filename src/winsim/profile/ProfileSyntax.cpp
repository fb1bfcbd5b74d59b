#include "winsim/profile/ProfileSyntax.h"

#include "winsim/text/CodePage.h"

namespace winsim::profile {

bool isFileBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trimTrailingFileBlanks(std::string_view text)
{
    while (!text.empty() && isFileBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trimFileBlanks(std::string_view text)
{
    while (!text.empty() && isFileBlank(text.front()))
        text.remove_prefix(1);
    return trimTrailingFileBlanks(text);
}

std::string_view trimArgumentSpaces(std::string_view name)
{
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return name;
}

namespace {

// Upper case of a single-byte Windows-1252 letter outside ASCII; other
// bytes come back unchanged.
unsigned char upper1252(unsigned char c)
{
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A; // s caron
    case 0x9C: return 0x8C; // oe
    case 0x9E: return 0x8E; // z caron
    case 0xFF: return 0x9F; // y diaeresis
    default: return c;
    }
}

} // namespace

std::string foldName(std::string_view name, int codePage)
{
    // One pass, no intermediate strings: this runs for every entry of a file
    // that is parsed and for every name looked up.
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        if (i + 1 < folded.size() && text::isLeadByte(c, codePage))
            ++i; // the trail byte stays as it is
        else if (c >= 'a' && c <= 'z')
            folded[i] = static_cast<char>(c - 'a' + 'A');
        else if (codePage == 1252)
            folded[i] = static_cast<char>(upper1252(c));
    }
    return folded;
}

std::string_view stripMatchingQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::size_t findCharacter(std::string_view text, char wanted, int codePage)
{
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == wanted)
            return i;
        i += text::charLength(text, i, codePage);
    }
    return std::string_view::npos;
}

} // namespace winsim::profile
