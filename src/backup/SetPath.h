#pragma once
// Paths below the backup root. The root may end in a backslash (a drive
// root such as "C:\" does) or not; a set path never has a doubled one.
#include <string>

namespace kivora::backup {

inline std::string RootWithoutBackslash(const std::string& root)
{
    return !root.empty() && root.back() == '\\' ? root.substr(0, root.size() - 1) : root;
}

inline std::string RootWithBackslash(const std::string& root)
{
    return !root.empty() && root.back() == '\\' ? root : root + "\\";
}

// The root and one entry's name: "C:\BK" + "Bk000258" gives "C:\BK\Bk000258".
inline std::string PathInRoot(const std::string& root, const std::string& name)
{
    return RootWithBackslash(root) + name;
}

} // namespace kivora::backup
