#include "winsim/text/CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace winsim::text {
namespace {

const char* iconvName(int codePage) { return codePage == 932 ? "CP932" : "CP1252"; }

std::string convert(std::string_view in, const char* from, const char* to)
{
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::string out;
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
            // An unconvertible or broken sequence: mark it and step over one byte.
            out.push_back('?');
            ++src;
            --srcLeft;
        }
    }
    ::iconv_close(cd);
    return out;
}

} // namespace

bool isLeadByte(unsigned char byte, int codePage)
{
    return codePage == 932 && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

std::size_t charLength(std::string_view bytes, std::size_t pos, int codePage)
{
    if (pos + 1 < bytes.size() && isLeadByte(static_cast<unsigned char>(bytes[pos]), codePage))
        return 2;
    return 1;
}

std::string toUtf8(std::string_view bytes, int codePage)
{
    bool ascii = true;
    for (unsigned char c : bytes)
        ascii = ascii && c < 0x80;
    return ascii ? std::string(bytes) : convert(bytes, iconvName(codePage), "UTF-8");
}

std::string fromUtf8(std::string_view utf8, int codePage)
{
    bool ascii = true;
    for (unsigned char c : utf8)
        ascii = ascii && c < 0x80;
    return ascii ? std::string(utf8) : convert(utf8, "UTF-8", iconvName(codePage));
}

std::string toUpper(std::string_view bytes, int codePage)
{
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size();) {
        std::size_t len = charLength(out, i, codePage);
        if (len == 1 && out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
        i += len;
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b, int codePage)
{
    return a.size() == b.size() && toUpper(a, codePage) == toUpper(b, codePage);
}

} // namespace winsim::text
