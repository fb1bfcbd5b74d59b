#include "backup/SetWriter.h"

#include "backup/SetCatalogue.h"
#include "backup/SetContents.h"
#include "platform/CodePageText.h"
#include "platform/Module_ini.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <algorithm>

namespace kivora::backup {
namespace {

constexpr winapi::DWORD kHiddenSystem = winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM;
constexpr winapi::DWORD kProtecting = winapi::FILE_ATTRIBUTE_READONLY | kHiddenSystem;

// One file into the set. The copy service carries the live file's
// attributes over; the copy then loses its read-only, hidden and system
// attributes. The live file itself is never
// changed: its attributes cannot stay cleared, whatever fails or stops the
// run. A copy counts only when it is whole: the copy service flushes it and
// checks its length, and the length is checked here once more against the
// live file.
bool copyIntoSet(const std::string& livePath, const std::string& copyPath)
{
    // A copy left read-only in the folder (a second run in the same minute,
    // or a file of the same name from another folder) would refuse the new one.
    const auto existing = winapi::FsoGetAttributes(copyPath);
    if (existing && (*existing & winapi::FILE_ATTRIBUTE_READONLY))
        winapi::FsoSetAttributes(copyPath, *existing & ~winapi::FILE_ATTRIBUTE_READONLY);
    if (!winapi::CopyFileA(livePath.c_str(), copyPath.c_str(), 0))
        return false;
    const auto liveLength = winapi::FileLength(livePath);
    if (!liveLength || winapi::FileLength(copyPath) != liveLength)
        return false;
    // The archive attribute may stay: it protects nothing, and leaving it
    // spares the common copy a second write of the folder's attributes.
    const auto copied = winapi::FsoGetAttributes(copyPath);
    if (copied && (*copied & kProtecting))
        winapi::FsoSetAttributes(copyPath, *copied & ~kProtecting);
    return true;
}

} // namespace

SetWriteResult DoBackup(const std::string& setPath, const std::vector<std::string>& backupList,
                        const SetWriteContext& context)
{
    return WriteSet(setPath, backupList, context,
                    CatalogueHeader(GeneralDateText(context.now, context.formats), context.texts));
}

SetWriteResult WriteSet(const std::string& setPath, const std::vector<std::string>& backupList,
                        const SetWriteContext& context, const std::vector<std::string>& catalogueHeader,
                        const std::vector<std::string>& alsoNotSaved)
{
    SetWriteResult result;
    result.notSaved = alsoNotSaved;
    const std::string catalogueName = CatalogueName(context.now);
    CopyNamer namer(catalogueName);
    std::vector<std::string> catalogue = catalogueHeader;
    std::vector<std::string> batch;

    for (const auto& path : backupList) {
        const auto found = winapi::FindFiles(path, kHiddenSystem);
        if (found.empty()) {
            // A file that is not there is passed over. A path that could not
            // be looked up at all (no drive: the boot directory was unknown
            // because the registry could not be read) is a file not saved.
            const auto error = static_cast<winapi::LONG>(winapi::GetLastError());
            if (error != winapi::ERROR_FILE_NOT_FOUND && error != winapi::ERROR_PATH_NOT_FOUND)
                result.notSaved.push_back(path);
            continue;
        }
        if (std::find(result.saved.begin(), result.saved.end(), path) != result.saved.end())
            continue; // listed twice (a private file that is also an INI file): one copy
        const std::string copy = namer.nameFor(path);
        if (!copyIntoSet(path, setPath + "\\" + copy)) {
            result.notSaved.push_back(path);
            continue;
        }
        result.saved.push_back(path);
        catalogue.push_back(path);
        for (auto& line : RestoreLines(ShortForm(path), ShortCopyName(setPath, copy)))
            batch.push_back(std::move(line));
    }

    // The catalogue marks the set complete, so it is written last and only
    // when every file was saved; each file is written whole or not at all.
    // A set that already held a catalogue (a second run in the same minute)
    // keeps its own lists when this run cannot finish.
    if (result.notSaved.empty() && !result.saved.empty()) {
        result.listsWritten = winapi::WriteTextFile(setPath + "\\" + kRestoreBatchName, JoinLines(batch)) &&
                              winapi::WriteTextFile(setPath + "\\" + catalogueName, JoinLines(catalogue));
    }
    if (result.complete())
        WriteIni("backup", "last", GeneralDateText(winapi::Now(), context.formats));
    return result;
}

std::string ShortForm(const std::string& path)
{
    const std::string shortPath = GetShortPath(path);
    return shortPath.empty() ? path : shortPath;
}

std::string ShortCopyName(const std::string& setPath, const std::string& copyName)
{
    // Only the copy's own name is shortened; a sub-folder ("repair") keeps its spelling.
    const std::string shortPath = GetShortPath(setPath + "\\" + copyName);
    const auto folderEnd = FindLastSeparator(copyName, '\\');
    const auto nameStart = FindLastSeparator(shortPath, '\\');
    if (shortPath.empty() || nameStart == std::string::npos)
        return copyName;
    const std::string folder = folderEnd == std::string::npos ? std::string() : copyName.substr(0, folderEnd + 1);
    return folder + shortPath.substr(nameStart + 1);
}

} // namespace kivora::backup
