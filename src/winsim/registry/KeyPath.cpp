/*
 * Turns registry key paths into lists of names and back, compares names without regard to ASCII
 * case, and maps predefined root names to their long form. Splitting and comparing both step
 * through the bytes one character at a time with text::charLength, so in code page 932 a
 * double-byte character is kept whole. rootLongName builds on sameName.
 */
#include "winsim/registry/KeyPath.h"

#include "winsim/registry/NameIndex.h"
#include "winsim/text/CodePage.h"

#include <array>
#include <utility>

namespace winsim::reg {

std::vector<std::string> splitKeyPath(std::string_view path, int codePage)
{
    std::vector<std::string> names;
    std::string current;
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t len = text::charLength(path, i, codePage);
        if (len == 1 && path[i] == '\\') {
            if (!current.empty())
                names.push_back(std::move(current));
            current.clear();
        } else {
            current.append(path.substr(i, len));
        }
        i += len;
    }
    if (!current.empty())
        names.push_back(std::move(current));
    return names;
}

std::string joinKeyPath(const std::vector<std::string>& names, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < names.size() && i < count; ++i) {
        if (i > 0)
            path.push_back('\\');
        path += names[i];
    }
    return path;
}

bool sameName(std::string_view a, std::string_view b, int codePage)
{
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (codePage != 932 || isAscii(a)) {
        // Every byte of `a` is a character; a byte of `b` from 0x80 up can
        // then only match the same byte.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (upper(a[i]) != upper(b[i]))
                return false;
        return true;
    }
    // Steps by the characters of `a`. Since both names have the same size, `b` is read at the same
    // offsets, and the two bytes of a double-byte character must match exactly.
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t len = text::charLength(a, i, codePage);
        if (len == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
        } else if (upper(a[i]) != upper(b[i])) {
            return false;
        }
        i += len;
    }
    return true;
}

std::string rootLongName(std::string_view name)
{
    static const std::array<std::pair<const char*, const char*>, 5> roots{{
        {"HKEY_CLASSES_ROOT", "HKCR"},
        {"HKEY_CURRENT_USER", "HKCU"},
        {"HKEY_LOCAL_MACHINE", "HKLM"},
        {"HKEY_USERS", "HKU"},
        {"HKEY_CURRENT_CONFIG", "HKCC"},
    }};
    // Root names are ASCII, so any code page compares them alike.
    for (const auto& [longName, shortName] : roots)
        if (sameName(name, longName, 1252) || sameName(name, shortName, 1252))
            return longName;
    // Empty when the name is no predefined root, an empty name included.
    return {};
}

} // namespace winsim::reg
