#include "winsim/registry/RegText.h"

#include "winsim/api/Win32Types.h"
#include "winsim/text/CodePage.h"

namespace winsim::reg {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The registry editor keeps hex lines within 80 columns.
constexpr std::size_t kHexLineWidth = 76;

bool fitsQuotedForm(std::uint32_t type, std::string_view data, int codePage)
{
    if (type != winapi::REG_SZ || data.empty() || data.back() != '\0')
        return false;
    const std::string_view body = data.substr(0, data.size() - 1);
    return body.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos &&
           isWellFormedText(body, codePage);
}

// The type number of hex(N) is hexadecimal, as the registry editor writes it.
std::string hexPrefix(std::uint32_t type)
{
    if (type == winapi::REG_BINARY)
        return "hex:";
    static const char digits[] = "0123456789abcdef";
    std::string number;
    do {
        number.insert(number.begin(), digits[type & 0x0F]);
        type >>= 4;
    } while (type != 0);
    return "hex(" + number + "):";
}

void appendHexByte(unsigned char byte, std::string& out)
{
    static const char digits[] = "0123456789abcdef";
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 0x0F]);
}

// `column` is where the first byte goes on its line.
std::string hexList(std::string_view data, std::size_t column, bool wrap)
{
    std::string out;
    out.reserve(data.size() * 3 + data.size() / 20 * 5);
    for (std::size_t i = 0; i < data.size(); ++i) {
        appendHexByte(static_cast<unsigned char>(data[i]), out);
        column += 2;
        if (i + 1 == data.size())
            break;
        out.push_back(',');
        ++column;
        if (wrap && column >= kHexLineWidth) {
            out += "\\";
            out += kLineEnd;
            out += "  ";
            column = 2;
        }
    }
    return out;
}

std::string formatDataAt(std::uint32_t type, std::string_view data, int codePage, std::size_t column, bool wrap)
{
    if (fitsQuotedForm(type, data, codePage))
        return quoted(data.substr(0, data.size() - 1), codePage);
    if (type == winapi::REG_DWORD && data.size() == 4) {
        std::string out = "dword:";
        for (int i = 3; i >= 0; --i)
            appendHexByte(static_cast<unsigned char>(data[static_cast<std::size_t>(i)]), out);
        return out;
    }
    const std::string prefix = hexPrefix(type);
    return prefix + hexList(data, column + prefix.size(), wrap);
}

} // namespace

bool isWellFormedText(std::string_view text, int codePage)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!text::isLeadByte(static_cast<unsigned char>(text[i]), codePage))
            continue;
        if (i + 1 >= text.size())
            return false;
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
    }
    return true;
}

std::string quoted(std::string_view text, int codePage)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = text::charLength(text, i, codePage);
        if (len == 1 && (text[i] == '\\' || text[i] == '"'))
            out.push_back('\\');
        out.append(text.substr(i, len));
        i += len;
    }
    out.push_back('"');
    return out;
}

std::string formatData(std::uint32_t type, std::string_view data, int codePage)
{
    return formatDataAt(type, data, codePage, 0, false);
}

std::string formatValueLine(const RegValue& value, int codePage)
{
    std::string line = value.name.empty() ? std::string("@") : quoted(value.name, codePage);
    line.push_back('=');
    line += formatDataAt(value.type, value.data, codePage, line.size(), true);
    return line;
}

void appendKeyTree(const KeyNode& key, const std::string& path, int codePage, std::string& out)
{
    out.push_back('[');
    out += path;
    out.push_back(']');
    out += kLineEnd;
    for (const RegValue& value : key.values()) {
        out += formatValueLine(value, codePage);
        out += kLineEnd;
    }
    out += kLineEnd;
    for (const KeyNode* child : key.children())
        appendKeyTree(*child, path + "\\" + child->name(), codePage, out);
}

std::string regTextHeader() { return std::string(kRegHeader) + std::string(kLineEnd) + std::string(kLineEnd); }

} // namespace winsim::reg
