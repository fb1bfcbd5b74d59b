#include "backup/SetRotation.h"

#include "backup/SetCode.h"
#include "backup/SetContents.h"
#include "backup/SetPath.h"
#include "platform/Timing.h"
#include "winsim/api/Files.h"

#include <algorithm>
#include <tuple>

namespace kivora::backup {

bool IsCandidateSet(const std::string& name, unsigned attributes)
{
    // Six hex digits as well: a folder the user named "Bkphotos" is not a set,
    // and its age could not be told.
    return (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY) && name.size() == 8 && name.compare(0, 2, "Bk") == 0 &&
           ParseSetCode(name).has_value();
}

std::vector<std::string> CandidateSets(const std::string& backupRoot, std::time_t now, const std::string& keepNewest)
{
    struct Candidate {
        bool keep;
        std::int64_t minutes;
        std::string name;
    };
    const std::int64_t present = MinutesSinceEpoch(now);
    std::vector<Candidate> candidates;
    const auto mask = winapi::FILE_ATTRIBUTE_DIRECTORY | winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM;
    for (const auto& found : winapi::FindFiles(RootWithBackslash(backupRoot) + "*.*", mask)) {
        if (!IsCandidateSet(found.name, found.attributes))
            continue;
        candidates.push_back({found.name == keepNewest, SetMinutes(*ParseSetCode(found.name), present), found.name});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.keep, a.minutes, a.name) < std::tie(b.keep, b.minutes, b.name);
    });
    std::vector<std::string> paths;
    for (const auto& candidate : candidates)
        paths.push_back(PathInRoot(backupRoot, candidate.name));
    return paths;
}

bool DeleteSet(const std::string& setPath)
{
    // The catalogue goes first: a deletion cut short then leaves a set that
    // claims nothing, never one that lists files it no longer holds.
    const SetContents contents = ReadSet(setPath);
    if (!contents.catalogueName.empty())
        winapi::FsoSetAttributes(setPath + "\\" + contents.catalogueName, 0);
    if (!contents.catalogueName.empty() && !winapi::DeleteFileA((setPath + "\\" + contents.catalogueName).c_str()))
        return false;
    return winapi::FsoDeleteFolder(setPath, true);
}

RotationResult DelBkFile(const std::string& backupRoot, int reserveCount, std::time_t now,
                         const std::string& keepNewest)
{
    RotationResult result;
    auto remove = [&](const std::string& path) {
        if (DeleteSet(path))
            result.deleted.push_back(path);
        else
            result.notDeleted.push_back(path);
        WaitWithEvents(200);
    };
    // Only complete sets count toward the reserve; a set that a failed or
    // killed run left incomplete is no backup and goes.
    std::vector<std::string> complete;
    for (const auto& path : CandidateSets(backupRoot, now, keepNewest)) {
        if (path == PathInRoot(backupRoot, keepNewest) || IsCompleteSet(path))
            complete.push_back(path);
        else
            remove(path);
    }
    const std::size_t reserve = static_cast<std::size_t>(std::max(reserveCount, 1));
    for (std::size_t i = 0; i + reserve < complete.size(); ++i)
        remove(complete[i]);
    return result;
}

} // namespace kivora::backup
