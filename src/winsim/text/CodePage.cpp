/*
 * Converts text between the machine's code-page bytes, UTF-8 and UTF-16 through iconv, and walks
 * code-page bytes a character at a time so that a Shift-JIS trail byte is never taken for an ASCII
 * letter or a separator. Every non-ASCII conversion goes through convert, which writes one '?' for
 * each sequence it cannot convert and can count them. The separator, backslash and upper-case
 * helpers all step with charLength. lossInCodePage checks UTF-8 form first, then converts only to
 * count what would be replaced.
 */
#include "winsim/text/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace winsim::text {
namespace {

// Any code page other than 932 is converted as CP1252.
const char* iconvName(int codePage) { return codePage == 932 ? "CP932" : "CP1252"; }

// Length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
std::size_t utf8Length(unsigned char lead)
{
    // Example: 0xE3 gives 3, 0xC3 gives 2, and a trail byte such as 0x80 gives 1.
    return lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

std::string convert(std::string_view in, const char* from, const char* to, std::size_t* replaced = nullptr)
{
    // When iconv cannot open the pair, the input comes back as it is and nothing is counted.
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::string out;
    // When a chunk fills the buffer, iconv reports E2BIG; the part already converted is kept and
    // the loop goes on from where src stopped.
    std::vector<char> buffer(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer.data(), static_cast<size_t>(dst - buffer.data()));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // An unconvertible or broken sequence: mark it and step over it,
            // a whole UTF-8 or UTF-16 unit sequence at a time.
            out.push_back('?');
            if (replaced)
                ++*replaced;
            // The step follows the source encoding: a UTF-8 sequence by its lead byte, one UTF-16
            // unit, or one byte otherwise.
            const std::string_view source(from);
            std::size_t skip = source == "UTF-8"      ? utf8Length(static_cast<unsigned char>(*src))
                               : source == "UTF-16LE" ? 2
                                                      : 1;
            // Capped so that a sequence cut short at the end of the input does not step past it.
            skip = std::min(skip, srcLeft);
            src += skip;
            srcLeft -= skip;
        }
    }
    ::iconv_close(cd);
    return out;
}

} // namespace

bool isLeadByte(unsigned char byte, int codePage)
{
    // In 1252 no byte leads, so every character there is one byte.
    return codePage == 932 && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

std::size_t charLength(std::string_view bytes, std::size_t pos, int codePage)
{
    // A lead byte in the last position counts as one byte, so a walk never steps past the end.
    if (pos + 1 < bytes.size() && isLeadByte(static_cast<unsigned char>(bytes[pos]), codePage))
        return 2;
    return 1;
}

std::size_t findLastSeparator(std::string_view bytes, int codePage)
{
    std::size_t found = std::string_view::npos;
    // Stepping whole characters keeps a trail byte 0x5C from being tested as a separator.
    for (std::size_t i = 0; i < bytes.size(); i += charLength(bytes, i, codePage))
        if (bytes[i] == '\\' || bytes[i] == '/')
            found = i;
    return found;
}

bool endsWithSeparator(std::string_view bytes, int codePage)
{
    const std::size_t last = findLastSeparator(bytes, codePage);
    return last != std::string_view::npos && last + 1 == bytes.size();
}

bool hasSeparator(std::string_view bytes, int codePage)
{
    return findLastSeparator(bytes, codePage) != std::string_view::npos;
}

std::string toUtf8(std::string_view bytes, int codePage)
{
    bool ascii = true;
    // Pure ASCII is the same bytes in both code pages and in UTF-8, so it is copied without iconv.
    for (unsigned char c : bytes)
        ascii = ascii && c < 0x80;
    return ascii ? std::string(bytes) : convert(bytes, iconvName(codePage), "UTF-8");
}

std::string fromUtf8(std::string_view utf8, int codePage, std::size_t* replaced)
{
    bool ascii = true;
    for (unsigned char c : utf8)
        ascii = ascii && c < 0x80;
    return ascii ? std::string(utf8) : convert(utf8, "UTF-8", iconvName(codePage), replaced);
}

namespace {

bool isValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

std::optional<std::string> lossInCodePage(std::string_view utf8, int codePage)
{
    // Checked first so that malformed input gets its own reason.
    if (!isValidUtf8(utf8))
        return std::string("not UTF-8");
    std::size_t replaced = 0;
    // The converted text is dropped; only the count of replacements is used.
    fromUtf8(utf8, codePage, &replaced);
    if (replaced > 0)
        return "holds characters that code page " + std::to_string(codePage) + " cannot hold";
    return std::nullopt;
}

std::u16string utf8ToUtf16(std::string_view utf8)
{
    const std::string bytes = convert(utf8, "UTF-8", "UTF-16LE");
    // Two bytes per unit, low byte first; an odd trailing byte is left out by the division.
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16, std::size_t* replaced)
{
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    for (char16_t c : utf16) {
        // Low byte first, matching the UTF-16LE that convert is told to read.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return convert(bytes, "UTF-16LE", "UTF-8", replaced);
}

std::string toUpper(std::string_view bytes, int codePage)
{
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size();) {
        // A two-byte character is stepped over whole, so a trail byte in the a–z range stays as it
        // is.
        std::size_t len = charLength(out, i, codePage);
        if (len == 1 && out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
        i += len;
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b, int codePage)
{
    // Upper-casing keeps the length, so strings of different sizes cannot match.
    return a.size() == b.size() && toUpper(a, codePage) == toUpper(b, codePage);
}

bool endsWithBackslash(std::string_view bytes, int codePage)
{
    std::size_t pos = 0, last = std::string_view::npos;
    // Walks whole characters like findLastSeparator, but only a backslash counts here, not '/'.
    while (pos < bytes.size()) {
        if (bytes[pos] == '\\')
            last = pos;
        pos += charLength(bytes, pos, codePage);
    }
    return last != std::string_view::npos && last + 1 == bytes.size();
}

} // namespace winsim::text
