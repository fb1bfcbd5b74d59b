#include "backup/LhaBk.h"

#include "backup/SetCatalogue.h"
#include "platform/Timing.h"
#include "platform/LhaArchiver.h"
#include "platform/OPshell.h"
#include "winsim/api/Files.h"

namespace kivora::backup {

LhaBkResult LhaBk(const std::string& setPath, const std::vector<std::string>& backupList,
                  const SetWriteContext& context)
{
    return LhaBk(setPath, context, [&](const std::string& folder) { return DoBackup(folder, backupList, context); });
}

LhaBkResult LhaBk(const std::string& setPath, const SetWriteContext& context,
                  const std::function<SetWriteResult(const std::string& folder)>& writeSet)
{
    LhaBkResult result;
    const std::string catalogue = "\\" + CatalogueName(context.now);
    const std::string temporaryFolder = setPath + "\\BKLZH";
    if (!winapi::FileExists(temporaryFolder))
        winapi::CreateDirectoryA(temporaryFolder.c_str(), nullptr);

    result.written = writeSet(temporaryFolder);
    if (!result.written.complete())
        return result; // nothing whole to pack

    // The catalogue leaves the folder before it is packed, and comes beside
    // the archive only once the archive is whole: it marks the set complete.
    const auto catalogueText = winapi::ReadTextFile(temporaryFolder + catalogue);
    winapi::DeleteFileA((temporaryFolder + catalogue).c_str());

    const char q = '"';
    const int packAnswer = RunUnlha(std::string("a -r2 -x1 -a2 -jss ") + q + setPath + "\\Kivorasfx.lzh" + q + " " + q +
                                    temporaryFolder + "\\" + q);
    WaitWithEvents(200);
    const int sfxAnswer = RunUnlha(std::string("s -r2 -x1 -a2 -gu1 -jyo ") + q + setPath + "\\Kivorasfx" + q + " " + q +
                                   setPath + "\\" + q);
    WaitWithEvents(200);

    // Only a program that was made whole may replace the copies; otherwise
    // they stay where they are, with the catalogue back beside them, and
    // the set (without a catalogue of its own) does not count as complete.
    const bool made = packAnswer == 0 && sfxAnswer == 0 && winapi::FileExists(setPath + "\\Kivorasfx.exe");
    winapi::DeleteFileA((setPath + "\\Kivorasfx.lzh").c_str());
    if (!made || !catalogueText) {
        winapi::DeleteFileA((setPath + "\\Kivorasfx.exe").c_str()); // an archive missing entries misleads
        if (catalogueText)
            winapi::WriteTextFile(temporaryFolder + catalogue, *catalogueText);
        return result;
    }
    ShellDelete(nullptr, temporaryFolder + "\\*.*");
    winapi::RemoveDirectoryA(temporaryFolder.c_str());
    result.packed = winapi::WriteTextFile(setPath + catalogue, *catalogueText);
    return result;
}

} // namespace kivora::backup
