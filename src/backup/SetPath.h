#pragma once
// Paths below the backup root. The root may end in a backslash (a drive
// root such as "C:\" does) or not; a set path never has a doubled one.
#include "platform/WindowsPath.h"

#include <string>

namespace kivora::backup {

// The backslash is looked for as a character: a root named "バックアップ表"
// ends in the byte 0x5C, which is the second half of 表.
inline std::string RootWithoutBackslash(const std::string& root) { return WithoutTrailingBackslash(root); }
inline std::string RootWithBackslash(const std::string& root) { return EndsWithBackslash(root) ? root : root + "\\"; }

// The root and one entry's name: "C:\BK" + "Bk000258" gives "C:\BK\Bk000258".
inline std::string PathInRoot(const std::string& root, const std::string& name)
{
    return RootWithBackslash(root) + name;
}

} // namespace kivora::backup
