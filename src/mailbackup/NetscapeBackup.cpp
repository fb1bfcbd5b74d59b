/*
 * Backs a Netscape installation up into a backup folder and restores such a backup into a folder
 * that may differ from the original. BackupNetscape writes each piece (the joined registry export,
 * a copy of the Windows directory's nsreg.dat, the packed folder) through StagedBackup under a
 * temporary name, and only commit moves them in place and writes the date file. On any early
 * return, StagedBackup's destructor removes the pieces written so far. RestoreNetscape checks that
 * the backup's three files exist and rewrites the export's paths from the old folder to the new
 * one. It asks before an existing nsreg.dat is replaced, then unpacks, imports, and writes
 * nsreg.dat last, and each failure's text says what was and was not changed.
 */
#include "mailbackup/NetscapeBackup.h"

#include "mailbackup/MailArchive.h"
#include "mailbackup/MailText.h"
#include "mailbackup/StagedBackup.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/RegEditor.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

namespace kivora::mailbackup {
namespace {

// True only when the path exists and is a directory; a failed lookup returns
// INVALID_FILE_ATTRIBUTES, whose bits include the directory bit, so it must be ruled out first.
bool isFolder(const std::string& path)
{
    const winapi::DWORD attributes = winapi::GetFileAttributesA(path.c_str());
    return attributes != winapi::INVALID_FILE_ATTRIBUTES && (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

QString exportFailed(const char* key)
{
    return QStringLiteral("The registry editor did not export ") + ToQt(key) + u'.';
}

// Appended to backup failures before commit: the new files still carry their temporary names, so
// an earlier backup's files in that folder are untouched.
QString nothingChanged(const std::string& folder)
{
    return QStringLiteral("\r\nThe backup in ") + ToQt(folder) + QStringLiteral(" was left as it was.");
}

} // namespace

// kRegError means the value could not be read; an empty folder from NetscapeFolder, or one that is
// not a directory, also yields "".
std::string InstalledNetscapeFolder()
{
    const std::string value =
        RegGetString(winapi::HKEY_CURRENT_USER, "Software\\Netscape\\Netscape Navigator\\Main", "Install Directory");
    if (value == kRegError)
        return {};
    const std::string folder = NetscapeFolder(value);
    return !folder.empty() && isFolder(folder) ? folder : std::string();
}

// An empty or missing Netscape folder fails before the backup folder is touched.
MailOutcome BackupNetscape(const std::string& netscapeFolder, const std::string& backupFolder)
{
    if (netscapeFolder.empty() || !isFolder(netscapeFolder))
        return MailOutcome::failed(QStringLiteral("The Netscape folder could not be found; nothing was backed up."));
    // The constructor makes the backup folder when it is missing, one level only; ready() is false
    // when it is still not a directory.
    StagedBackup backup(backupFolder);
    if (!backup.ready())
        return MailOutcome::failed(QStringLiteral("The backup folder ") + ToQt(backupFolder) +
                                   QStringLiteral(" could not be made."));

    // Each export is complete when the editor has ended.
    const std::string joined = backup.stage("wbbk1.reg");
    // joined is the staged temporary path, so an older wbbk1.reg in the folder stays until commit.
    if (!RegExportKey(joined, kNetscapeKey))
        return MailOutcome::failed(exportFailed(kNetscapeKey) + nothingChanged(backupFolder));
    // A browser without the mail client has no Messenger key: nothing to add.
    if (RegGetType(winapi::HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Netscape Messenger", "") != kRegError) {
        // The second export goes to a plain scratch name, which the destructor deletes whether or
        // not the backup succeeds; only its text survives, merged into the staged file.
        const std::string second = backup.scratch("wbbk2.reg");
        if (!RegExportKey(second, kMessengerKey))
            return MailOutcome::failed(exportFailed(kMessengerKey) + nothingChanged(backupFolder));
        const auto first = winapi::ReadTextFile(joined);
        const auto more = winapi::ReadTextFile(second);
        // A failed read or write returns here, and the partly written staged file goes with the
        // other temporary files.
        if (!first || !more || !winapi::WriteTextFile(joined, JoinExports(*first, *more)))
            return MailOutcome::failed(QStringLiteral("The two exports could not be joined.") +
                                       nothingChanged(backupFolder));
    }

    const std::string registryFile = GetWindowsDir() + "\\nsreg.dat";
    // The copy is staged as nsreg.da_; passing 0 lets CopyFileA overwrite an existing target.
    if (!winapi::CopyFileA(registryFile.c_str(), backup.stage("nsreg.da_").c_str(), 0))
        return MailOutcome::failed(QStringLiteral("Netscape's registry file ") + ToQt(registryFile) +
                                   QStringLiteral(" could not be copied.") + nothingChanged(backupFolder));

    if (!PackFolder(netscapeFolder, backup.stage("NS.lzh")))
        return MailOutcome::failed(QStringLiteral("The Netscape folder could not be packed.") +
                                   nothingChanged(backupFolder));

    // install= records the old Netscape folder, which a restore passes back as oldFolder to
    // rewrite paths.
    const std::string dateFile =
        DateFileText("////Browser Backup////", {"Browser = Netscape", "install=" + netscapeFolder});
    // commit writes the date file last; false means some staged files may already have replaced
    // older ones.
    if (!backup.commit(kNetscapeDateFile, dateFile))
        return MailOutcome::failed(QStringLiteral("The backup's files could not be put in place in ") +
                                   ToQt(backupFolder) + u'.');
    return MailOutcome::done();
}

QString OverwriteRegistryFileQuestion()
{
    return QStringLiteral("以前のNETSCAPE設定ファイルがあります。上書きしますか？");
}

// Works in the order read, rewrite, ask, unpack, import, nsreg.dat, so a refusal or early failure
// leaves the registry and nsreg.dat as they were.
MailOutcome RestoreNetscape(const NetscapeRestore& request)
{
    const std::string& from = request.backupFolder;
    // All three files are checked before anything is written.
    for (const char* name : {"wbbk1.reg", "nsreg.da_", "NS.lzh"}) {
        if (!winapi::FileExists(from + name))
            return MailOutcome::failed(QStringLiteral("The backup is not whole: ") + ToQt(from + name) +
                                       QStringLiteral(" is missing. Nothing was restored."));
    }

    // The export, for the new folder.
    const auto exported = winapi::ReadTextFile(from + "wbbk1.reg");
    // A .reg export writes each backslash doubled, so the folders are doubled before matching:
    // C:\Netscape is looked for as C:\\Netscape.
    const std::string oldQuoted = DoubledBackslashes(request.oldFolder);
    const std::string newQuoted = DoubledBackslashes(request.newFolder);
    // A failed read gives no lines here; it is reported just below.
    std::vector<std::string> lines = exported ? SplitLines(*exported) : std::vector<std::string>{};
    for (std::string& line : lines)
        line = ReplacePathPrefix(line, oldQuoted, newQuoted);
    // The rewritten export is written under a separate name in the backup folder, so wbbk1.reg
    // stays unchanged for a later restore.
    const std::string rewritten = from + "wbbk01.reg";
    if (!exported || !winapi::WriteTextFile(rewritten, JoinLines(lines)))
        return MailOutcome::failed(QStringLiteral("The export could not be rewritten into ") + ToQt(rewritten) +
                                   QStringLiteral(". Nothing was restored."));

    // Netscape's registry file, for the new folder, written at the end.
    const auto copy = winapi::ReadTextFile(from + "nsreg.da_");
    if (!copy)
        return MailOutcome::failed(QStringLiteral("The copy of nsreg.dat cannot be read. Nothing was restored."));
    // Computed before the question so its outcome is known before anything changes; structureKept
    // is false when the path lengths differ.
    const RegistryFileRewrite registry = RewriteRegistryFile(*copy, request.oldFolder, request.newFolder);
    const std::string live = GetWindowsDir() + "\\nsreg.dat";
    // Asked only when a live nsreg.dat exists; No returns before any folder, file or registry is
    // changed.
    if (winapi::FileExists(live) && !request.ask(OverwriteRegistryFileQuestion()))
        return MailOutcome::declined();

    // MakeFolders makes every missing level of the new folder, which must start with a drive
    // letter.
    if (!MakeFolders(request.newFolder) || !UnpackArchive(from + "NS.lzh", request.newFolder))
        return MailOutcome::failed(QStringLiteral("The archive could not be unpacked into ") + ToQt(request.newFolder) +
                                   QStringLiteral(". The registry and nsreg.dat were not changed."));
    if (!RegImportFile(request.window, rewritten))
        return MailOutcome::failed(QStringLiteral("The registry editor did not import ") + ToQt(rewritten) +
                                   QStringLiteral(". The files were unpacked; the registry and nsreg.dat were "
                                                  "not changed."));

    // Here the files and registry are already restored, so the outcome is still done, with a note,
    // and nsreg.dat is not touched.
    if (!registry.structureKept)
        return MailOutcome::done(QStringLiteral("nsreg.dat was kept as it was: the new folder's path has another "
                                                "length than ") +
                                 ToQt(request.oldFolder) +
                                 QStringLiteral(", and rewriting it would break the file. Choose the profile "
                                                "again in Netscape's profile manager."));
    // The present nsreg.dat is copied to nsreg.bak, replacing an earlier one, before it is
    // overwritten; with no present file there is nothing to keep.
    if (winapi::FileExists(live) && !winapi::CopyFileA(live.c_str(), (GetWindowsDir() + "\\nsreg.bak").c_str(), 0))
        return MailOutcome::failed(QStringLiteral("nsreg.dat could not be kept as nsreg.bak, so it was not "
                                                  "replaced. The files and the registry were restored."));
    if (!winapi::WriteTextFile(live, registry.bytes))
        return MailOutcome::failed(QStringLiteral("nsreg.dat could not be written. The files and the registry "
                                                  "were restored; nsreg.bak holds the previous nsreg.dat."));
    return MailOutcome::done();
}

} // namespace kivora::mailbackup
