#include "winsim/profile/ProfileFileName.h"

#include "winsim/text/CodePage.h"

namespace winsim::profile {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDrive(std::string_view name)
{
    // The first byte of a name is never a trail byte, and ':' is never one,
    // so this test is safe on double-byte code pages.
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::string joined(std::string_view folder, std::string_view name, int codePage)
{
    std::string path(folder);
    if (!text::endsWithSeparator(path, codePage))
        path += '\\';
    path += name;
    return path;
}

} // namespace

std::optional<std::string> profilePath(const char* fileName, std::string_view windowsDir, int codePage)
{
    if (!fileName)
        return joined(windowsDir, "WIN.INI", codePage);
    std::string_view name(fileName);
    if (name.empty())
        return std::nullopt;
    if (hasDrive(name))
        return std::string(name);
    if (isSeparator(name[0]))
        return std::string(windowsDir.substr(0, 2)) + std::string(name);
    return joined(windowsDir, name, codePage);
}

} // namespace winsim::profile
