/*
 * Matches Windows file patterns against names recursively. It steps by the code page's character
 * length, so '?' takes a double-byte character as one and a literal is compared whole.
 * matchesWildcard tries the plain match first and then the two forms whose pattern ends in a dot.
 */
#include "winsim/fs/Wildcard.h"

#include "winsim/text/CodePage.h"

#include <string>

namespace winsim {
namespace {

bool match(std::string_view p, std::string_view n, int codePage)
{
    if (p.empty())
        return n.empty();
    if (p[0] == '*') {
        std::string_view rest = p.substr(1);
        // '*' tries the rest of the pattern against every suffix that starts on a character
        // boundary, ending with the empty suffix.
        for (std::size_t i = 0;; i += text::charLength(n, i, codePage)) {
            if (match(rest, n.substr(std::min(i, n.size())), codePage))
                return true;
            if (i >= n.size())
                return false;
        }
    }
    if (p[0] == '?') {
        if (n.empty())
            return match(p.substr(1), n, codePage); // '?' may match nothing at the end
        return match(p.substr(1), n.substr(text::charLength(n, 0, codePage)), codePage);
    }
    std::size_t plen = text::charLength(p, 0, codePage);
    std::size_t nlen = n.empty() ? 0 : text::charLength(n, 0, codePage);
    // A literal matches only a character of the same byte length, and letter case is then ignored.
    if (n.empty() || plen != nlen)
        return false;
    if (!text::equalsIgnoreCase(p.substr(0, plen), n.substr(0, nlen), codePage))
        return false;
    return match(p.substr(plen), n.substr(nlen), codePage);
}

} // namespace

bool hasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool matchesWildcard(std::string_view pattern, std::string_view name, int codePage)
{
    if (match(pattern, name, codePage))
        return true;
    // "x.*" also names "x" itself: an empty extension matches a name without a dot.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return match(pattern.substr(0, pattern.size() - 2), name, codePage);
    // "x." names "x" without an extension.
    if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos)
        return match(pattern.substr(0, pattern.size() - 1), name, codePage);
    return false;
}

} // namespace winsim
