#include "entry_safety.h"

#include <string_view>

namespace lha::detail {
namespace {

// Also looks inside a piece for "..": a Volume that splits on backslashes
// byte by byte would otherwise see one.
bool hidesParentReference(std::string_view piece) {
    std::size_t start = 0;
    while (start <= piece.size()) {
        const std::size_t cut = piece.find_first_of("\\/", start);
        const std::string_view part = piece.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
        if (part == ".." || part == ".") return true;
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return false;
}

}  // namespace

std::string unsafeReason(const ArchiveEntry& entry) {
    if (entry.isSymlink) return "symbolic links are not extracted";
    if (entry.components.empty()) return "entry has no name";
    if (entry.components.front().empty()) return "absolute path";
    for (const std::string& piece : entry.components) {
        if (piece.empty()) return "empty path piece";
        if (piece.find(':') != std::string::npos) return "drive letter or stream name in path";
        if (hidesParentReference(piece)) return "path refers to a parent folder";
        if (piece.front() == '\\' || piece.front() == '/') return "absolute path";
        for (char c : piece) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || c == '/' || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*')
                return "character not allowed in a file name";
        }
    }
    return {};
}

}  // namespace lha::detail
