#include "entry_safety.h"

#include "win_path.h"

#include <algorithm>
#include <string_view>

namespace lha::detail {
namespace {

bool forbiddenInName(unsigned char byte) {
    return byte < 0x20 || byte == '/' || byte == '<' || byte == '>' || byte == '"' || byte == '|' || byte == '?' ||
           byte == '*';
}

// Second bytes of double-byte characters all lie at 0x40 or above; anything
// lower after a lead byte (a control character, '.', '/', ':') is no
// character of the code page and might be read differently elsewhere.
bool validSecondByte(unsigned char byte) { return byte >= 0x40 && byte != 0x7F && byte != 0xFF; }

// Windows drops the trailing dots and blanks of every name in a path
// ("a. " is "a"), so a name made of nothing else is no name: "..." and
// ".. " end up as "..", a parent folder, and " " or ". " as the folder
// itself. Such a name is judged as what it becomes.
enum class DotName { None, Same, Parent };

DotName resolvesTo(std::string_view part) {
    if (part.empty() || part.find_first_not_of(". ") != std::string_view::npos) return DotName::None;
    return std::count(part.begin(), part.end(), '.') >= 2 ? DotName::Parent : DotName::Same;
}

// Checks one piece character by character. Also looks inside it for "..":
// the Volume splits at backslashes that are characters of their own, so
// "..\\..\\x" in one piece would otherwise climb out.
std::string pieceProblem(std::string_view piece, int codePage) {
    bool colon = false, forbidden = false, parent = false, noName = false;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= piece.size();) {
        if (i == piece.size() || piece[i] == '\\' || piece[i] == '/') {
            const std::string_view part = piece.substr(partStart, i - partStart);
            const DotName dots = resolvesTo(part);
            parent = parent || dots == DotName::Parent;
            noName = noName || dots == DotName::Same;
            forbidden = forbidden || (i < piece.size() && piece[i] == '/');
            partStart = ++i;
            continue;
        }
        const auto byte = static_cast<unsigned char>(piece[i]);
        if (isLeadByte(byte, codePage)) {
            if (i + 1 >= piece.size() || !validSecondByte(static_cast<unsigned char>(piece[i + 1])))
                return "broken double-byte character in a name";
            i += 2;
            continue;
        }
        colon = colon || byte == ':';
        forbidden = forbidden || forbiddenInName(byte);
        ++i;
    }
    if (colon) return "drive letter or stream name in path";
    if (parent) return "path refers to a parent folder";
    if (noName) return "a name is empty without its trailing dots and blanks";
    if (piece.front() == '\\' || piece.front() == '/') return "absolute path";
    if (forbidden) return "character not allowed in a file name";
    return {};
}

}  // namespace

std::string unsafeReason(const ArchiveEntry& entry, int codePage) {
    if (entry.isSymlink) return "symbolic links are not extracted";
    if (entry.components.empty()) return "entry has no name";
    if (entry.components.front().empty()) return "absolute path";
    for (const std::string& piece : entry.components) {
        if (piece.empty()) return "empty path piece";
        if (std::string reason = pieceProblem(piece, codePage); !reason.empty()) return reason;
    }
    return {};
}

}  // namespace lha::detail
