/*
 * Finds this machine's Outlook Express mail store, backs it up, and restores a backup over it.
 * FindOutlookStore chooses between a single store (type 1) and the identity layout (type 0), and
 * the OutlookStore it returns feeds both BackupOutlook and RestoreOutlook. The backup writes the
 * registry export and the packed store through StagedBackup and commits the date file last. The
 * restore rewrites the export's identity and store paths for this machine and moves the present
 * store aside under a suffixed name. It then unpacks and imports, and brings the kept store back
 * when either step fails.
 */
#include "mailbackup/OutlookBackup.h"

#include "mailbackup/MailArchive.h"
#include "mailbackup/MailText.h"
#include "mailbackup/StagedBackup.h"
#include "platform/CodePageText.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/RegEditor.h"
#include "winsim/api/Files.h"

namespace kivora::mailbackup {
namespace {

// Read under HKEY_USERS for the single-store layout.
constexpr const char* kDefaultStoreKey = ".DEFAULT\\Software\\Microsoft\\Outlook Express";
constexpr const char* kAccountsKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager";
// Full key names, as the registry editor takes them for an export.
constexpr const char* kDefaultStoreExport = "HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Outlook Express";
constexpr const char* kIdentitiesExport = "HKEY_CURRENT_USER\\Identities";
// Added to the store folder's name while a restore runs: ...\Mail becomes ...\Mail (before
// restore).
constexpr const char* kKeptSuffix = " (before restore)";

bool isFolder(const std::string& path)
{
    const winapi::DWORD attributes = winapi::GetFileAttributesA(path.c_str());
    return attributes != winapi::INVALID_FILE_ATTRIBUTES && (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

std::string withoutTrailingBackslash(std::string path)
{
    while (path.size() > 3 && FindLastSeparator(path, '\\') == path.size() - 1)
        path.pop_back();
    return path;
}

// kRegError means the value could not be read; an id counts only when its key under Identities
// exists.
bool identityExists(const std::string& id)
{
    return !id.empty() && id != kRegError &&
           RegGetType(winapi::HKEY_CURRENT_USER, "Identities\\" + id, "") != kRegError;
}

// The identity Outlook Express starts with: the default one, else the last
// one used, else the first listed.
std::string defaultIdentity()
{
    for (const char* value : {"Default User ID", "Last User ID"}) {
        const std::string id = RegGetString(winapi::HKEY_CURRENT_USER, "Identities", value);
        if (identityExists(id))
            return id;
    }
    // The fallback's result is not checked for existence here; FindOutlookStore compares it with
    // kRegError.
    return RegEnumSubKeys(winapi::HKEY_CURRENT_USER, "Identities", 0);
}

QString nothingChanged(const std::string& folder)
{
    return QStringLiteral("\r\nThe backup in ") + ToQt(folder) + QStringLiteral(" was left as it was.");
}

// Puts the kept store back in place of what a failed restore unpacked.
void bringBack(const std::string& store, const std::string& kept)
{
    // With no kept folder there is nothing to bring back, and the unpacked store is left.
    if (!winapi::FileExists(kept))
        return;
    // Deletes what the failed restore unpacked, so that the kept folder can be renamed back to the
    // store's name.
    winapi::FsoDeleteFolder(store, true);
    winapi::MoveFileA(kept.c_str(), store.c_str());
}

} // namespace

OutlookStore FindOutlookStore()
{
    OutlookStore store;
    const std::string single = RegGetString(winapi::HKEY_USERS, kDefaultStoreKey, "Store Root");
    // Type 1 is chosen only when .DEFAULT's Store Root names an existing folder; otherwise the
    // identity layout is tried.
    if (single != kRegError && isFolder(withoutTrailingBackslash(single))) {
        store.type = 1;
        store.folder = withoutTrailingBackslash(single);
        store.found = true;
        return store;
    }
    store.identity = defaultIdentity();
    if (store.identity == kRegError)
        return store;
    store.identityName = RegGetString(winapi::HKEY_CURRENT_USER, "Identities\\" + store.identity, "Username");
    // A missing Username becomes "" rather than the error marker.
    if (store.identityName == kRegError)
        store.identityName.clear();
    const std::string root =
        RegGetString(winapi::HKEY_CURRENT_USER,
                     "Identities\\" + store.identity + "\\Software\\Microsoft\\Outlook Express\\5.0", "Store Root");
    if (root == kRegError)
        return store;
    const std::string appData = RegGetString(
        winapi::HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData");
    // The match ignores case, so %UserProfile% counts; expanding it needs the AppData folder, and
    // without that the store stays not found.
    const bool relative = FindText(UpperAscii(root), "%USERPROFILE%") != std::string::npos;
    if (relative && appData == kRegError)
        return store;
    store.folder = withoutTrailingBackslash(relative ? ExpandUserProfile(root, appData) : root);
    // found is true only when the final folder exists, so an identity whose store was never
    // created is not backed up.
    store.found = isFolder(store.folder);
    return store;
}

MailOutcome BackupOutlook(const OutlookStore& store, const std::string& backupFolder)
{
    if (!store.found)
        return MailOutcome::failed(QStringLiteral("The mail store could not be found; nothing was backed up."));
    StagedBackup backup(backupFolder);
    if (!backup.ready())
        return MailOutcome::failed(QStringLiteral("The backup folder ") + ToQt(backupFolder) +
                                   QStringLiteral(" could not be made."));
    const std::string exported = backup.stage("OLbk1.reg");
    // Type 1 exports the account manager's key and then joins the .DEFAULT key; type 0 needs only
    // the Identities key.
    const char* firstKey = store.type == 1 ? kAccountsKey : kIdentitiesExport;
    if (!RegExportKey(exported, firstKey))
        return MailOutcome::failed(QStringLiteral("The registry editor did not export ") + ToQt(firstKey) + u'.' +
                                   nothingChanged(backupFolder));
    if (store.type == 1) {
        // The second export is a scratch file, deleted by the destructor after its text is joined.
        const std::string second = backup.scratch("OLbk02.reg");
        if (!RegExportKey(second, kDefaultStoreExport))
            return MailOutcome::failed(QStringLiteral("The registry editor did not export ") +
                                       ToQt(kDefaultStoreExport) + u'.' + nothingChanged(backupFolder));
        const auto first = winapi::ReadTextFile(exported);
        const auto more = winapi::ReadTextFile(second);
        if (!first || !more || !winapi::WriteTextFile(exported, JoinExports(*first, *more)))
            return MailOutcome::failed(QStringLiteral("The two exports could not be joined.") +
                                       nothingChanged(backupFolder));
    }
    if (!PackFolder(store.folder, backup.stage("OL.lzh")))
        return MailOutcome::failed(QStringLiteral("The mail store could not be packed.") +
                                   nothingChanged(backupFolder));
    // InsType and UserID let a restore tell whether the backup's layout matches this machine's.
    const std::string dateFile =
        DateFileText("////OutLook Backup////",
                     {"install=" + store.folder, "UserID=" + store.identity, "InsType=" + std::to_string(store.type)});
    if (!backup.commit(kOutlookDateFile, dateFile))
        return MailOutcome::failed(QStringLiteral("The backup's files could not be put in place in ") +
                                   ToQt(backupFolder) + u'.');
    return MailOutcome::done();
}

QString MismatchQuestion()
{
    return QStringLiteral(
        "設定が移しかえられない可能性があります。\r\n最悪正常にＩＥが機能しない場合があります。続行しますか？");
}

QString ReplaceStoreQuestion(const std::string& storeFolder)
{
    return QStringLiteral("The mail store ") + ToQt(storeFolder) +
           QStringLiteral(" will be replaced by the backup's. It is kept until the restore has succeeded. "
                          "Restore now?");
}

QString RestartQuestion() { return QStringLiteral("再起動後ﾆ有効になります。直ちに再起動しますか。"); }

// Nothing is changed until both questions are answered Yes; after the store is moved aside, each
// failure brings it back.
MailOutcome RestoreOutlook(const OutlookRestore& request)
{
    const std::string& from = request.backupFolder;
    const OutlookStore& store = request.store;
    // Only the export and the archive are required; the date file is read without a check.
    for (const char* name : {"OLbk1.reg", "OL.lzh"}) {
        if (!winapi::FileExists(from + name))
            return MailOutcome::failed(QStringLiteral("The backup is not whole: ") + ToQt(from + name) +
                                       QStringLiteral(" is missing. Nothing was restored."));
    }
    if (!store.found)
        return MailOutcome::failed(QStringLiteral("This machine's mail store could not be found. Nothing was "
                                                  "restored."));
    const std::string dateFile = from + kOutlookDateFile;
    // Trimmed the same way as store.folder, so the two paths match as prefixes.
    const std::string oldFolder = withoutTrailingBackslash(ReadDateFile(dateFile, "install"));
    // atoi gives 0 for a missing or non-numeric InsType, which reads as the identity layout.
    const int oldType = std::atoi(ReadDateFile(dateFile, "InsType").c_str());
    const std::string oldId = request.backupIdentity;
    const bool oldHasId = oldId != kNoIdentity;
    const bool newHasId = store.identity != kNoIdentity;
    // For example, a type 1 backup (UserID err) restored on a type 0 machine with an identity
    // differs in both; No returns before anything is written.
    if ((oldType != store.type || oldHasId != newHasId) && !request.ask(MismatchQuestion()))
        return MailOutcome::declined();

    const auto exported = winapi::ReadTextFile(from + "OLbk1.reg");
    std::vector<std::string> lines = exported ? SplitLines(*exported) : std::vector<std::string>{};
    for (std::string& line : lines) {
        // The backup's identity becomes this machine's, in key names and
        // values alike; without an identity here it goes from the paths.
        if (oldHasId && !oldId.empty())
            line = newHasId ? ReplaceIgnoringCase(line, oldId, store.identity)
                            : ReplaceIgnoringCase(line, "\\\\" + oldId, "");
        // Runs after the identity replacement on the same line, with both folders doubled as the
        // .reg text writes them.
        line = ReplacePathPrefix(line, DoubledBackslashes(oldFolder), DoubledBackslashes(store.folder));
    }
    const std::string rewritten = from + "wbbk01.reg";
    // Store Root values are dropped, so the import does not point this machine's store at the
    // backup's old folder.
    if (!exported || !winapi::WriteTextFile(rewritten, JoinLines(WithoutStoreRoot(lines))))
        return MailOutcome::failed(QStringLiteral("The export could not be rewritten into ") + ToQt(rewritten) +
                                   QStringLiteral(". Nothing was restored."));

    // Asked only once wbbk01.reg is written; No leaves the store and registry untouched.
    if (!request.ask(ReplaceStoreQuestion(store.folder)))
        return MailOutcome::declined();
    const std::string kept = store.folder + kKeptSuffix;
    // An existing kept folder would be mixed up with this restore's and lost on success, so the
    // restore stops before moving anything.
    if (winapi::FileExists(kept))
        return MailOutcome::failed(ToQt(kept) + QStringLiteral(" is in the way: a store kept by an earlier "
                                                               "restore. Move it elsewhere first."));
    // A rename, not a copy: the store folder no longer exists afterwards, and MakeFolders makes it
    // again empty.
    if (!winapi::MoveFileA(store.folder.c_str(), kept.c_str()))
        return MailOutcome::failed(QStringLiteral("The present mail store could not be kept aside. Nothing was "
                                                  "restored."));
    if (!MakeFolders(store.folder) || !UnpackArchive(from + "OL.lzh", store.folder)) {
        bringBack(store.folder, kept);
        return MailOutcome::failed(QStringLiteral("The archive could not be unpacked. The mail store and the "
                                                  "registry are as they were."));
    }
    // By now the archive is unpacked, so the kept store must replace it again.
    if (!RegImportFile(request.window, rewritten)) {
        bringBack(store.folder, kept);
        return MailOutcome::failed(QStringLiteral("The registry editor did not import ") + ToQt(rewritten) +
                                   QStringLiteral(". The mail store is as it was."));
    }
    // The kept store is dropped only after both the unpack and the import succeeded.
    winapi::FsoDeleteFolder(kept, true);
    return MailOutcome::done();
}

} // namespace kivora::mailbackup
