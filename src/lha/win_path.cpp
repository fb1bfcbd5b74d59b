/*
 * Splits Windows-style byte paths and compares them one character at a time. Every function steps
 * with charLength, which rests on isLeadByte, so a 0x5C second byte of a double-byte character is
 * never taken for a separator. lastSeparator feeds endsWithSeparator, parentPath and
 * lastComponent, and normalizePath and joinPath test the end through endsWithSeparator.
 * matchWildcard first cuts both texts into character views. Each function takes the code page on
 * every call and shares no state.
 */
#include "win_path.h"

namespace lha::detail {
namespace {

// Folds only ASCII A to Z, so bytes of 0x80 and above pass through unchanged in any code page.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The text cut into characters.
std::vector<std::string_view> characters(std::string_view text, int codePage) {
    std::vector<std::string_view> out;
    // Each character is at least one byte, so the byte count bounds the number of characters.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLength(text, i, codePage);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

bool sameCharacter(std::string_view a, std::string_view b) {
    // Only a pair of single-byte characters is compared without case; a two-byte character matches
    // only the identical two bytes and never a one-byte character.
    if (a.size() == 1 && b.size() == 1) return lower(a[0]) == lower(b[0]);
    return a == b;
}

}  // namespace

bool isLeadByte(unsigned char byte, int codePage) {
    switch (codePage) {
    // Code page 932 has two lead-byte ranges with a gap between them; the other three double-byte
    // pages share one range.
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
    }
}

std::size_t charLength(std::string_view text, std::size_t pos, int codePage) {
    // A lead byte in the last position counts as one byte, so a cut-off character never reads past
    // the end.
    return pos + 1 < text.size() && isLeadByte(static_cast<unsigned char>(text[pos]), codePage) ? 2 : 1;
}

std::size_t lastSeparator(std::string_view path, int codePage) {
    std::size_t found = std::string_view::npos;
    // Stepping by characters keeps a backslash second byte from matching, and found keeps the
    // latest hit, so the scan runs to the end.
    for (std::size_t i = 0; i < path.size(); i += charLength(path, i, codePage))
        if (path[i] == '\\') found = i;
    return found;
}

bool endsWithSeparator(std::string_view path, int codePage) {
    // The empty test comes first because size() - 1 would wrap on an empty path.
    return !path.empty() && lastSeparator(path, codePage) == path.size() - 1;
}

std::string normalizePath(std::string_view path, int codePage) {
    std::string out;
    bool lastWasSeparator = false;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t n = charLength(path, i, codePage);
        const bool separator = n == 1 && path[i] == '\\';
        // A backslash that follows another is dropped, so "C:\\\\A" becomes "C:\\A".
        if (!(separator && lastWasSeparator && !out.empty())) out.append(path.substr(i, n));
        lastWasSeparator = separator;
        i += n;
    }
    while (out.size() > 1 && endsWithSeparator(out, codePage)) out.pop_back();
    return out;
}

std::string joinPath(std::string_view folder, std::string_view name, int codePage) {
    std::string out(folder);
    // An empty folder gets no backslash, so joining "" and "x" gives "x", and a folder that
    // already ends in a separator is not given a second one.
    if (!out.empty() && !endsWithSeparator(out, codePage)) out.push_back('\\');
    out += name;
    return out;
}

std::string parentPath(std::string_view path, int codePage) {
    const auto cut = lastSeparator(path, codePage);
    // "C:\\A\\b" gives "C:\\A", "C:\\A" gives "C:", and a path with no separator gives "".
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

std::string_view lastComponent(std::string_view path, int codePage) {
    const auto cut = lastSeparator(path, codePage);
    // The result views into path, so it lives only as long as path does; "C:\\A\\" gives an empty
    // view.
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::vector<std::string> splitPath(std::string_view path, int codePage) {
    std::vector<std::string> parts;
    std::string piece;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t n = charLength(path, i, codePage);
        if (n == 1 && path[i] == '\\') {
            // Empty pieces are dropped, so "\\A\\\\B\\" gives {"A", "B"}.
            if (!piece.empty()) parts.push_back(piece);
            piece.clear();
        } else {
            piece.append(path.substr(i, n));
        }
        i += n;
    }
    if (!piece.empty()) parts.push_back(piece);
    return parts;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b, int codePage) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t n = charLength(a, i, codePage);
        // Comparing the two character lengths catches texts of equal byte size whose characters
        // begin at different offsets.
        if (n != charLength(b, i, codePage) || !sameCharacter(a.substr(i, n), b.substr(i, n))) return false;
        i += n;
    }
    return true;
}

bool matchWildcard(std::string_view pattern, std::string_view text, int codePage) {
    // Backtracking match over character views: starP remembers the latest '*' and starT the text
    // position it was tried at. With "*.txt" against "a.txt", '*' is recorded at text position 0,
    // then '.' fails on 'a', so the star takes 'a' and matching resumes at position 1.
    const std::vector<std::string_view> p = characters(pattern, codePage), t = characters(text, codePage);
    std::size_t pi = 0, ti = 0, starP = std::string_view::npos, starT = 0;
    while (ti < t.size()) {
        // Since both sides are cut into characters, '?' takes one whole character of one or two
        // bytes.
        if (pi < p.size() && (p[pi] == "?" || sameCharacter(p[pi], t[ti]))) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi] == "*") {
            starP = pi++;
            starT = ti;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star absorbs one more text character and the pattern
            // restarts just after it.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == "*") ++pi;
    return pi == p.size();
}

bool hasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace lha::detail
