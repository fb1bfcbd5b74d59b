#pragma once
// The function file (*.ssd): an INI-format file that names groups of
// registry settings ("functions") and, per function, its entries:
//
//   [main]        app=<anything>     help=<path of a help document>
//   [Functions]   num=N   1=Desktop  2=Colors ...
//   [Desktop]     num=M   1=<entry>  2=<entry> ...
//
// An entry is one of
//   - a key path ("HKEY_CURRENT_USER\Control Panel\desktop"): the whole key,
//     with its values and sub-keys, is exported;
//   - a key path, a comma and a value name: that one value is written;
//   - a text holding a registry placeholder "(ROOT,SUBKEY,VALUE)": the
//     placeholder becomes the string data of that value and the result is
//     exported as a key.
// Texts are code-page bytes; separators are found only where a character
// starts.
#include "winsim/api/Win32Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kivora::snapshots {

// The number a count value begins with ("3", "2.9" -> 2, "-1"); 0 when it
// begins with none ("no ent", "", "x").
long long CountOf(std::string_view text);

// The registry root a root name stands for: the five root names in any case
// ("HKEY_USER" and "HKEY_USERS" both name HKEY_USERS), else the signed
// 32-bit number the text begins with (0 for none, and for an empty text).
// nullopt for a number outside the signed 32-bit range.
std::optional<winapi::HKEY> ResolveRootName(std::string_view rootName);

// The root's full name as the registry editor writes it in a .reg file
// ("HKEY_CURRENT_USER"); "" for a handle that names no root.
std::string RootNameOf(winapi::HKEY root);

// The characters between each "(" and the next ")" of an entry, all pairs
// joined; an unclosed "(" collects to the end; "" without a "(".
std::string inValue(std::string_view entry);

// Where the first `separator` stands as a character of its own; npos when
// there is none.
std::size_t FindFirstSeparator(std::string_view text, char separator);

// A key path split at its first backslash into the root name and the
// sub-key path, double quotes removed from both.
struct KeyPathParts {
    std::string rootName;
    std::string subKey;
};
std::optional<KeyPathParts> SplitKeyPath(std::string_view keyPath);

std::string WithoutQuotes(std::string_view text);

} // namespace kivora::snapshots
