#include "restore/RestoreSchedule.h"

#include "platform/syspara.h"
#include "winsim/api/Files.h"

namespace kivora {
namespace {

constexpr const char* kMarkerLine = "REM ------Kivora Restor command ------";

bool endsWithLineEnd(const std::string& text) { return text.empty() || text.back() == '\n'; }

} // namespace

std::optional<std::string> ScheduleRestore(const std::string& setFolder, const std::string& batchText,
                                           const std::string& bootDir)
{
    const std::string restoreBatch = setFolder + "\\autorest.bat";
    const std::string autoexec = bootDir + "autoexec.bat";
    const std::string saved = bootDir + "autoexec.rst";

    if (!winapi::WriteTextFile(restoreBatch, batchText) || winapi::ReadTextFile(restoreBatch) != batchText)
        return restoreBatch + " could not be written";
    const std::string restoreBatchShort = GetShortPath(restoreBatch);
    if (restoreBatchShort.empty())
        return restoreBatch + " has no short name";

    // The user's own AUTOEXEC.BAT: the one saved by a restore still pending,
    // or the live one (none at all counts as empty).
    const bool pending = winapi::FileExists(saved);
    std::optional<std::string> original =
        pending ? winapi::ReadTextFile(saved)
                : (winapi::FileExists(autoexec) ? winapi::ReadTextFile(autoexec) : std::optional<std::string>(""));
    if (!original)
        return (pending ? saved : autoexec) + " could not be read";
    if (!pending && (!winapi::WriteTextFile(saved, *original) || winapi::ReadTextFile(saved) != *original)) {
        winapi::SetFileAttributesA(saved.c_str(), winapi::FILE_ATTRIBUTE_NORMAL);
        winapi::DeleteFileA(saved.c_str());
        return saved + " could not be written";
    }

    // The user's last line is ended before the new lines, so that they are
    // not glued onto it.
    const std::string changed =
        *original + (endsWithLineEnd(*original) ? "" : "\r\n") + kMarkerLine + "\r\n" + restoreBatchShort + "\r\n";
    const std::uint32_t attributes = winapi::GetFileAttributesA(autoexec.c_str());
    if (attributes != winapi::INVALID_FILE_ATTRIBUTES && (attributes & winapi::FILE_ATTRIBUTE_READONLY))
        winapi::SetFileAttributesA(autoexec.c_str(), attributes & ~winapi::FILE_ATTRIBUTE_READONLY);
    // Written whole in one step: a failure leaves AUTOEXEC.BAT as it was.
    if (!winapi::WriteTextFile(autoexec, changed) || winapi::ReadTextFile(autoexec) != changed) {
        if (!pending) {
            winapi::WriteTextFile(autoexec, *original);
            winapi::DeleteFileA(saved.c_str());
        }
        if (attributes != winapi::INVALID_FILE_ATTRIBUTES)
            winapi::SetFileAttributesA(autoexec.c_str(), attributes);
        return autoexec + " could not be changed; it is as it was";
    }
    return std::nullopt;
}

} // namespace kivora
