/*
 * Builds 8.3 short names. fitsEightDotThree decides whether a name can stand as its own short
 * name. Otherwise makeShortName cleans the base and extension, cuts them to byte limits and adds
 * ~1, ~2 and so on until the caller's test reports the name free. Every helper steps through
 * strings by the code page's character length, so a double-byte character is never split or
 * replaced.
 */
#include "winsim/fs/ShortName.h"

#include "winsim/text/CodePage.h"

namespace winsim {
namespace {

bool isShortNameChar(unsigned char c)
{
    // Every byte from 0x80 up is accepted as it stands.
    if (c >= 0x80)
        return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

// The first `limit` bytes of `s`, not cutting a double-byte character.
std::string cutBytes(std::string_view s, std::size_t limit, int codePage)
{
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len = text::charLength(s, i, codePage);
        // Stops before a character that would cross the limit. With limit 6 and a double-byte
        // character at bytes 5 and 6, only the first 5 bytes are kept.
        if (i + len > limit)
            break;
        i += len;
    }
    return std::string(s.substr(0, i));
}

// Keeps the characters a short name may hold: blanks and dots go, the
// characters FAT forbids in short names become '_'.
std::string cleanPart(std::string_view part, int codePage)
{
    std::string out;
    for (std::size_t i = 0; i < part.size();) {
        std::size_t len = text::charLength(part, i, codePage);
        unsigned char c = static_cast<unsigned char>(part[i]);
        // Double-byte characters are copied whole and never turned into '_'.
        if (len == 2)
            out.append(part.substr(i, 2));
        else if (c == ' ' || c == '.')
            ;
        else if (isShortNameChar(c))
            out.push_back(static_cast<char>(c));
        else
            out.push_back('_');
        i += len;
    }
    return text::toUpper(out, codePage);
}

bool allShortNameChars(std::string_view part, int codePage)
{
    for (std::size_t i = 0; i < part.size();) {
        std::size_t len = text::charLength(part, i, codePage);
        if (len == 1 && !isShortNameChar(static_cast<unsigned char>(part[i])))
            return false;
        i += len;
    }
    return true;
}

} // namespace

bool fitsEightDotThree(std::string_view name, int codePage)
{
    auto dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    // Splits at the first dot, so "a.b.c" has extension "b.c", and the '.' in it then fails
    // allShortNameChars. "readme.text" fails on its four-byte extension.
    if (base.empty() || base.size() > 8 || ext.size() > 3)
        return false;
    if (dot != std::string_view::npos && ext.empty())
        return false;
    return allShortNameChars(base, codePage) && allShortNameChars(ext, codePage);
}

std::string makeShortName(std::string_view longName, int codePage, const std::function<bool(const std::string&)>& taken)
{
    if (fitsEightDotThree(longName, codePage))
        return text::toUpper(longName, codePage);
    std::string_view trimmed = longName;
    // Leading dots are dropped and the last dot separates the extension. For example ".profile"
    // becomes base PROFILE with no extension and then PROFIL~1.
    while (!trimmed.empty() && trimmed.front() == '.')
        trimmed.remove_prefix(1);
    auto dot = trimmed.rfind('.');
    std::string base = cleanPart(trimmed.substr(0, dot), codePage);
    std::string ext = dot == std::string_view::npos
                          ? std::string()
                          : cutBytes(cleanPart(trimmed.substr(dot + 1), codePage), 3, codePage);
    if (base.empty())
        base = "_";
    for (int n = 1;; ++n) {
        std::string tail = "~" + std::to_string(n);
        // The longer the tail, the shorter the base: n=10 gives "~10", so the base is cut to 5
        // bytes.
        std::string candidate = cutBytes(base, 8 - tail.size(), codePage) + tail;
        if (!ext.empty())
            candidate += "." + ext;
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace winsim
