#include "backup/SetWriter.h"

#include "backup/SetCatalogue.h"
#include "platform/Module_ini.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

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
                    CatalogueHeader(GeneralDateText(context.now, context.formats), context.texts),
                    [](const std::string&, const std::string& name) { return name; });
}

SetWriteResult WriteSet(const std::string& setPath, const std::vector<std::string>& backupList,
                        const SetWriteContext& context, const std::vector<std::string>& catalogueHeader,
                        const CopyPlace& placeOf, const std::vector<std::string>& alsoNotSaved)
{
    SetWriteResult result;
    result.notSaved = alsoNotSaved;
    const std::string cataloguePath = setPath + "\\" + CatalogueName(context.now);
    const std::string batchPath = setPath + "\\" + kRestoreBatchName;

    std::vector<std::string> catalogue = catalogueHeader;
    std::vector<std::string> batch;
    // Both files are replaced at the start, so a run that stops half-way
    // leaves no catalogue of an older run beside the new copies.
    winapi::WriteTextFile(cataloguePath, JoinLines(catalogue));
    winapi::WriteTextFile(batchPath, "");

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
        const std::string copy = placeOf(path, found.front().name);
        if (!copyIntoSet(path, setPath + "\\" + copy)) {
            result.notSaved.push_back(path);
            continue;
        }
        result.saved.push_back(path);
        catalogue.push_back(path);
        for (auto& line : RestoreLines(path, copy))
            batch.push_back(std::move(line));
    }

    const bool catalogueWritten = winapi::WriteTextFile(cataloguePath, JoinLines(catalogue));
    result.listsWritten = winapi::WriteTextFile(batchPath, JoinLines(batch)) && catalogueWritten;

    if (result.complete())
        WriteIni("backup", "last", GeneralDateText(winapi::Now(), context.formats));
    return result;
}

} // namespace kivora::backup
