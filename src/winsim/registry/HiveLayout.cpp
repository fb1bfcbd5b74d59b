/*
 * Builds, from the machine's facts, the list of hive files with the key each one holds, and the
 * aliases mapping every root name to the real keys it stands for. forMachine picks the NT layout
 * when the platform id is 2, otherwise the Windows 95/98 one. split turns the first name into its
 * long root name; canonical then swaps that root for its alias target and appends the remaining
 * names.
 */
#include "winsim/registry/HiveLayout.h"

#include "winsim/registry/KeyPath.h"
#include "winsim/text/CodePage.h"

namespace winsim::reg {
namespace {

constexpr const char* kMachineRoot = "HKEY_LOCAL_MACHINE";
constexpr const char* kUsersRoot = "HKEY_USERS";

} // namespace

HiveLayout HiveLayout::forMachine(const Facts& facts)
{
    HiveLayout layout;
    layout.codePage_ = facts.codePage;
    const std::string& windows = facts.windowsDir;
    std::vector<std::string> currentUser;
    // Platform id 2 selects the NT layout; any other value gets the Windows 95/98 layout.
    if (facts.platformId == 2) {
        const std::string config = facts.systemDir + "\\config\\";
        for (const char* name : {"SAM", "SECURITY", "SOFTWARE", "SYSTEM"})
            layout.hives_.push_back({{kMachineRoot, name}, config + name});
        layout.hives_.push_back({{kUsersRoot, ".DEFAULT"}, config + "DEFAULT"});
        currentUser = {kUsersRoot, facts.userName};
        layout.hives_.push_back({currentUser, windows + "\\Profiles\\" + facts.userName + "\\NTUSER.DAT"});
        layout.aliases_.push_back(
            {"HKEY_CURRENT_CONFIG", {kMachineRoot, "SYSTEM", "CurrentControlSet", "Hardware Profiles", "Current"}});
    } else {
        layout.hives_.push_back({{kMachineRoot}, windows + "\\SYSTEM.DAT"});
        currentUser = {kUsersRoot, ".DEFAULT"};
        layout.hives_.push_back({currentUser, windows + "\\USER.DAT"});
        layout.aliases_.push_back({"HKEY_CURRENT_CONFIG", {kMachineRoot, "Config", "0001"}});
    }
    // Points at the user key chosen above: HKEY_USERS\<userName> on NT, HKEY_USERS\.DEFAULT
    // otherwise.
    layout.aliases_.push_back({"HKEY_CURRENT_USER", currentUser});
    layout.aliases_.push_back({"HKEY_CLASSES_ROOT", {kMachineRoot, "SOFTWARE", "Classes"}});
    // The real roots map to themselves, so canonical resolves them through the same loop; without
    // these entries a path under them would give nullopt.
    layout.aliases_.push_back({kMachineRoot, {kMachineRoot}});
    layout.aliases_.push_back({kUsersRoot, {kUsersRoot}});
    return layout;
}

std::optional<std::pair<std::string, std::vector<std::string>>> HiveLayout::split(std::string_view path) const
{
    std::vector<std::string> names = splitKeyPath(path, codePage_);
    if (names.empty())
        return std::nullopt;
    std::string root = rootLongName(names.front());
    // An empty long name means the first name is no root name.
    if (root.empty())
        return std::nullopt;
    names.erase(names.begin());
    return std::make_pair(std::move(root), std::move(names));
}

std::optional<std::vector<std::string>> HiveLayout::canonical(std::string_view path) const
{
    auto parts = split(path);
    if (!parts)
        return std::nullopt;
    // The first alias whose root matches is used: "HKEY_CLASSES_ROOT\.reg" gives
    // HKEY_LOCAL_MACHINE, SOFTWARE, Classes, .reg.
    for (const Alias& alias : aliases_) {
        if (alias.root != parts->first)
            continue;
        std::vector<std::string> names = alias.target;
        names.insert(names.end(), parts->second.begin(), parts->second.end());
        return names;
    }
    return std::nullopt;
}

bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix, int codePage)
{
    // An empty prefix begins every path.
    if (prefix.size() > path.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (!sameName(path[i], prefix[i], codePage))
            return false;
    return true;
}

} // namespace winsim::reg
