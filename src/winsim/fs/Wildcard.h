#pragma once
// File-name patterns as the Windows directory search reads them: '*' any run
// of characters, '?' one character or nothing at the end of the name, letter
// case ignored, "*.*" also matching names without a dot.
#include <string_view>

namespace winsim {

bool matchesWildcard(std::string_view pattern, std::string_view name, int codePage);
bool hasWildcard(std::string_view text);

} // namespace winsim
