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
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 || !text::isLeadByte(c, codePage))
            continue;
        if (i + 1 >= text.size())
            return false;
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
    }
    return true;
}

void appendQuoted(std::string_view text, int codePage, std::string& out)
{
    out.push_back('"');
    std::size_t run = 0; // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // ASCII bytes are never lead bytes, so only the others need asking.
        if (c >= 0x80 && text::charLength(text, i, codePage) == 2) {
            i += 2;
            continue;
        }
        if (c == '\\' || c == '"') {
            out.append(text.substr(run, i - run));
            out.push_back('\\');
            run = i;
        }
        ++i;
    }
    out.append(text.substr(run));
    out.push_back('"');
}

std::string quoted(std::string_view text, int codePage)
{
    std::string out;
    appendQuoted(text, codePage, out);
    return out;
}

std::string formatData(std::uint32_t type, std::string_view data, int codePage)
{
    return formatDataAt(type, data, codePage, 0, false);
}

void appendValueLine(std::string_view name, std::uint32_t type, std::string_view data, int codePage, std::string& out)
{
    const std::size_t lineStart = out.size();
    if (name.empty())
        out.push_back('@');
    else
        appendQuoted(name, codePage, out);
    out.push_back('=');
    if (fitsQuotedForm(type, data, codePage))
        appendQuoted(data.substr(0, data.size() - 1), codePage, out);
    else
        out += formatDataAt(type, data, codePage, out.size() - lineStart, true);
}

std::string formatValueLine(const RegValue& value, int codePage)
{
    std::string line;
    appendValueLine(value.name, value.type, value.data, codePage, line);
    return line;
}

void appendKeyTree(const KeyNode& key, const std::string& path, int codePage, std::string& out)
{
    out.push_back('[');
    out += path;
    out.push_back(']');
    out += kLineEnd;
    for (const StoredValue* value : key.storedValues()) {
        appendValueLine(value->name(), value->type(), value->data(), codePage, out);
        out += kLineEnd;
    }
    out += kLineEnd;
    std::string childPath = path;
    childPath.push_back('\\');
    for (const KeyNode* child : key.children()) {
        childPath.resize(path.size() + 1);
        childPath += child->name();
        appendKeyTree(*child, childPath, codePage, out);
    }
}

std::string regTextHeader() { return std::string(kRegHeader) + std::string(kLineEnd) + std::string(kLineEnd); }

} // namespace winsim::reg
