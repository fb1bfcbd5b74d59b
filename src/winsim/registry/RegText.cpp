/*
 * Writes registry data in the editor's text form and checks text against that form. A pre-order
 * walk (forEachKey over visitKeys) shares one path buffer. appendKeyLines writes each key's
 * bracketed line, its value lines and a blank line. appendValueLine uses fitsQuotedForm to choose
 * between the quoted form and the dword or hex form, and wraps hex lists by a running column.
 * isWrittenHexData repeats that wrapping rule, so both must change together.
 */
#include "winsim/registry/RegText.h"

#include "winsim/api/Win32Types.h"
#include "winsim/registry/ByteScan.h"
#include "winsim/registry/NameIndex.h"
#include "winsim/text/CodePage.h"

namespace winsim::reg {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The registry editor keeps hex lines within 80 columns.
constexpr std::size_t kHexLineWidth = 76;

// The type number of hex(N) is hexadecimal, as the registry editor writes it.
std::string hexPrefix(std::uint32_t type)
{
    if (type == winapi::REG_BINARY)
        return "hex:";
    static const char digits[] = "0123456789abcdef";
    std::string number;
    // Digits are prepended from the low nibble up. Type 2 gives "hex(2):", 0x1a gives "hex(1a):",
    // and type 0 still gets one digit from the do-while, "hex(0):".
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

// Appends the bytes "01,02,..."; `column` is where the first goes on its line.
void appendHexList(std::string_view data, std::size_t column, bool wrap, std::string& out)
{
    // A size hint only: three characters per byte, plus five for a wrap about every twenty bytes.
    out.reserve(out.size() + data.size() * 3 + data.size() / 20 * 5);
    for (std::size_t i = 0; i < data.size(); ++i) {
        appendHexByte(static_cast<unsigned char>(data[i]), out);
        column += 2;
        // No comma follows the last byte, so a list never ends in "," or in a dangling
        // continuation.
        if (i + 1 == data.size())
            break;
        out.push_back(',');
        ++column;
        // The wrap is tested only after a comma, so a line breaks as ",\" and the next line starts
        // with two blanks at column 2. From column 8 (after "B"=hex:) each byte with its comma
        // adds 3, so the first break comes after the 23rd byte, at column 77.
        if (wrap && column >= kHexLineWidth) {
            out += "\\";
            out += kLineEnd;
            out += "  ";
            column = 2;
        }
    }
}

// Appends the data of a value in its dword: or hex: form; `column` is where
// it starts on its line.
void appendUnquotedData(std::uint32_t type, std::string_view data, std::size_t column, bool wrap, std::string& out)
{
    // Only a dword of exactly four bytes takes this form, printed from the last byte to the first:
    // stored bytes 2a 00 00 00 give dword:0000002a. A dword of any other size goes to hex(4).
    if (type == winapi::REG_DWORD && data.size() == 4) {
        out += "dword:";
        for (int i = 3; i >= 0; --i)
            appendHexByte(static_cast<unsigned char>(data[static_cast<std::size_t>(i)]), out);
        return;
    }
    const std::size_t start = out.size();
    if (type == winapi::REG_BINARY)
        out += "hex:";
    else
        out += hexPrefix(type);
    // The prefix length is added so that the wrap column counts from the start of the line, not
    // from the start of the data.
    appendHexList(data, column + (out.size() - start), wrap, out);
}

} // namespace

// The quoted form stands for the text plus one terminating NUL, which is not written. Empty data,
// a NUL, CR or LF inside, or ill-formed text sends an REG_SZ value to hex(1).
bool fitsQuotedForm(std::uint32_t type, std::string_view data, int codePage)
{
    if (type != winapi::REG_SZ || data.empty() || data.back() != '\0')
        return false;
    const std::string_view body = data.substr(0, data.size() - 1);
    // Without an early way out the compiler tests many bytes at once.
    bool breaks = false;
    for (char c : body)
        breaks |= c == '\0' || c == '\r' || c == '\n';
    return !breaks && isWellFormedText(body, codePage);
}

bool isWellFormedText(std::string_view text, int codePage)
{
    // Only code page 932 is checked; for any other code page, and for pure ASCII text, every text
    // passes.
    if (codePage != 932 || isAscii(text))
        return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 || !text::isLeadByte(c, codePage))
            continue;
        if (i + 1 >= text.size())
            return false;
        const auto trail = static_cast<unsigned char>(text[++i]);
        // A trail byte must lie in 0x40..0xFC and not be 0x7F. A lead byte as the very last byte
        // has no trail and fails.
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
    }
    return true;
}

void appendQuoted(std::string_view text, int codePage, std::string& out)
{
    out.push_back('"');
    const bool dbcs = codePage == 932;
    std::size_t run = 0; // start of the bytes not yet copied
    for (std::size_t i = 0; (i = nextQuoteOrBackslash(text, i, dbcs)) < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A byte of 0x80 or more starts a character that is stepped over whole, so its second byte
        // is never escaped, even when it equals '\\' (0x5C lies in the trail range).
        if (c >= 0x80) {
            i += text::charLength(text, i, codePage);
            continue;
        }
        // The run up to the special byte is copied, then a backslash. run is set to i so that the
        // quote or backslash itself goes out with the next run: a"b becomes "a\"b".
        out.append(text.substr(run, i - run));
        out.push_back('\\');
        run = i;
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
    // fitsQuotedForm has already refused empty data, so dropping the last byte removes only the
    // NUL. Column 0 with no wrap keeps all the data on one line.
    if (fitsQuotedForm(type, data, codePage))
        return quoted(data.substr(0, data.size() - 1), codePage);
    std::string out;
    appendUnquotedData(type, data, 0, false, out);
    return out;
}

void appendValueLine(std::string_view name, std::uint32_t type, std::string_view data, int codePage, std::string& out)
{
    // lineStart makes the column count from this line's start even when out already holds earlier
    // lines; after "B"= it is 4.
    const std::size_t lineStart = out.size();
    if (name.empty())
        out.push_back('@');
    else
        appendQuoted(name, codePage, out);
    out.push_back('=');
    if (fitsQuotedForm(type, data, codePage))
        appendQuoted(data.substr(0, data.size() - 1), codePage, out);
    else
        appendUnquotedData(type, data, out.size() - lineStart, true, out);
}

bool isWrittenHexData(std::string_view written, std::size_t column, std::uint32_t type, std::string_view data,
                      int codePage)
{
    // Values that the writer puts in dword or quoted form are never written as hex, so hex text
    // for them never matches.
    if ((type == winapi::REG_DWORD && data.size() == 4) || fitsQuotedForm(type, data, codePage))
        return false;
    const std::string prefix = hexPrefix(type);
    if (!written.starts_with(prefix))
        return false;
    written.remove_prefix(prefix.size());
    column += prefix.size();
    // As appendHexList writes the bytes.
    static const char digits[] = "0123456789abcdef";
    // Only lower-case digits match and the wrap is always applied. Upper-case digits or an
    // unwrapped long list, which the reader accepts, therefore do not count as written.
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (written.size() < 2 || written[0] != digits[byte >> 4] || written[1] != digits[byte & 0x0F])
            return false;
        written.remove_prefix(2);
        column += 2;
        if (i + 1 == data.size())
            break;
        if (written.empty() || written.front() != ',')
            return false;
        written.remove_prefix(1);
        ++column;
        if (column >= kHexLineWidth) {
            // A break is backslash, CR LF and two blanks, five characters in all, after which the
            // column restarts at 2.
            if (!written.starts_with("\\\r\n  "))
                return false;
            written.remove_prefix(5);
            column = 2;
        }
    }
    // Anything after the last byte, such as a trailing comma, fails the match.
    return written.empty();
}

std::string formatValueLine(const RegValue& value, int codePage)
{
    std::string line;
    appendValueLine(value.name, value.type, value.data, codePage, line);
    return line;
}

// The lines of one key: its key line, a line for each value and a blank line.
void appendKeyLines(const KeyNode& key, std::string_view path, int codePage, std::string& out)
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
}

namespace {

// The walk of forEachKey, keeping the path of the key at hand in one buffer.
void visitKeys(const KeyNode& key, std::string& path, const KeyVisitor& visit)
{
    // Each key is visited before its children. The path is cut back to its own length after each
    // child, so every sibling gets the right prefix.
    visit(key, path);
    const std::size_t length = path.size();
    for (const KeyNode* child : key.children()) {
        path.push_back('\\');
        path += child->name();
        visitKeys(*child, path, visit);
        path.resize(length);
    }
}

} // namespace

void forEachKey(const KeyNode& key, const std::string& path, const KeyVisitor& visit)
{
    // The copy serves as the shared buffer that grows and shrinks during the walk, so the caller's
    // string is never touched.
    std::string keyPath = path;
    visitKeys(key, keyPath, visit);
}

void appendKeyTree(const KeyNode& key, const std::string& path, int codePage, std::string& out)
{
    forEachKey(key, path, [&](const KeyNode& k, const std::string& p) { appendKeyLines(k, p, codePage, out); });
}

std::string regTextHeader() { return std::string(kRegHeader) + std::string(kLineEnd) + std::string(kLineEnd); }

} // namespace winsim::reg
