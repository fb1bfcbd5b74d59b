// Small helpers for Windows-style byte-string paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lha::detail {

// Collapses runs of backslashes and drops trailing ones: "C:\\A\\\\" -> "C:\\A".
std::string normalizePath(std::string_view path);
std::string joinPath(std::string_view folder, std::string_view name);
std::string parentPath(std::string_view path);
std::string_view lastComponent(std::string_view path);
std::vector<std::string> splitPath(std::string_view path);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// '*' and '?' wildcards, ASCII letters compared without case.
bool matchWildcard(std::string_view pattern, std::string_view text);
bool hasWildcard(std::string_view text);

}  // namespace lha::detail
