/*
 * Reads parts of a function file's text: root key names or numbers turned into HKEY values and
 * back, leading counts, the text inside parentheses, and a key path split at its first backslash
 * with its quotes removed. Scanning steps by CharLength, so each test looks at the start of a
 * character.
 */
#include "snapshots/FunctionFile.h"

#include "platform/CodePageText.h"

#include <array>
#include <limits>

namespace kivora::snapshots {

namespace {

struct NamedRoot {
    const char* name;
    winapi::HKEY root;
};

// The names a function file may use; the first of each root is the name the
// registry editor writes. "HKEY_USER" is the short form older files use.
constexpr std::array<NamedRoot, 6> kRootNames = {{
    {"HKEY_CLASSES_ROOT", winapi::HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", winapi::HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", winapi::HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", winapi::HKEY_USERS},
    {"HKEY_USER", winapi::HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", winapi::HKEY_CURRENT_CONFIG},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The whole number a text begins with (blanks before it skipped, a sign
// allowed, anything after the digits ignored); nullopt when there is none
// or it does not fit in 64 bits.
std::optional<long long> leadingNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    if (pos >= text.size() || !isDigit(text[pos]))
        return std::nullopt;
    long long number = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        const int digit = text[pos] - '0';
        // This check comes before multiplying, so the value never passes the long long maximum;
        // "9223372036854775808" fails here. The minus sign is applied only afterwards, so the most
        // negative value also gives nullopt.
        if (number > (std::numeric_limits<long long>::max() - digit) / 10)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return negative ? -number : number;
}

bool beginsWithNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    return pos < text.size() && isDigit(text[pos]);
}

} // namespace

// A missing or overflowing number counts as 0: "  12 keys" gives 12, and "keys" gives 0.
long long CountOf(std::string_view text) { return leadingNumber(text).value_or(0); }

std::optional<winapi::HKEY> ResolveRootName(std::string_view rootName)
{
    // Names compare without regard to ASCII case, so "hkey_user" finds HKEY_USERS.
    const std::string upper = UpperAscii(rootName);
    for (const NamedRoot& named : kRootNames) {
        if (upper == named.name)
            return named.root;
    }
    if (rootName.empty())
        return winapi::HKEY{0};
    const auto number = leadingNumber(rootName);
    // Text that is not a number at all, such as "Foo", resolves to 0, as an empty name does. Only
    // digits that overflow 64 bits are refused.
    if (!number)
        return beginsWithNumber(rootName) ? std::nullopt : std::optional<winapi::HKEY>(0); // too long: out of range
    // The number must fit a signed 32-bit value: "123abc" gives 123, and "4294967296" gives
    // nullopt.
    if (*number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<winapi::HKEY>(static_cast<std::int32_t>(*number));
}

std::string RootNameOf(winapi::HKEY root)
{
    // The first match in table order wins, so HKEY_USERS comes back as "HKEY_USERS", never the
    // short form.
    for (const NamedRoot& named : kRootNames) {
        if (named.root == root)
            return named.name;
    }
    return {};
}

std::string inValue(std::string_view entry)
{
    std::string collected;
    bool inside = false;
    for (std::size_t pos = 0; pos < entry.size();) {
        const std::size_t length = CharLength(entry, pos);
        const std::string_view character = entry.substr(pos, length);
        // The closing mark is tested before collecting and the opening one after, so neither
        // parenthesis is kept: "a(bc)d(e)" gives "bce".
        if (character == ")")
            inside = false;
        if (inside)
            collected += character;
        if (character == "(")
            inside = true;
        pos += length;
    }
    return collected;
}

std::size_t FindFirstSeparator(std::string_view text, char separator)
{
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        if (text[pos] == separator)
            return pos;
    }
    return std::string_view::npos;
}

std::string WithoutQuotes(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = CharLength(text, pos);
        // Only a one-byte quote character is dropped.
        if (!(length == 1 && text[pos] == '"'))
            result.append(text.substr(pos, length));
        pos += length;
    }
    return result;
}

std::optional<KeyPathParts> SplitKeyPath(std::string_view keyPath)
{
    const std::size_t backslash = FindFirstSeparator(keyPath, '\\');
    if (backslash == std::string_view::npos)
        return std::nullopt;
    // Both sides lose their quotes: the text "HKEY_USERS"\Software\X, quotes included, splits into
    // HKEY_USERS and Software\X.
    return KeyPathParts{WithoutQuotes(keyPath.substr(0, backslash)), WithoutQuotes(keyPath.substr(backslash + 1))};
}

} // namespace kivora::snapshots
