#include "backup/BackupRun.h"

#include "backup/BackupList.h"
#include "backup/DoBackupNT.h"
#include "backup/LhaBk.h"
#include "platform/MachineDateFormat.h"
#include "backup/SetCode.h"
#include "backup/SetPath.h"
#include "backup/SetRotation.h"
#include "backup/SetWriter.h"
#include "backup/msgform.h"
#include "platform/Timing.h"
#include "dialogs/HmsgModule.h"
#include "platform/AppInfo.h"
#include "platform/QtText.h"
#include "platform/Texts.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <QMenu>
#include <QPoint>
#include <QStringList>

namespace kivora {
namespace {

// The completion message window and the program's message box, over the main window.
class WindowRunView : public BackupRunView {
public:
    explicit WindowRunView(QWidget* mainWindow) : mainWindow_(mainWindow) {}
    void showCompletion() override
    {
        msgform form(mainWindow_);
        form.exec();
    }
    void showProblem(const QString& text) override
    {
        // One button; the box closes by itself after ten seconds, so an
        // unattended run still comes to its end.
        ShowAskBox(mainWindow_, text, QString(), QStringLiteral("OK"), QString());
    }

private:
    QWidget* mainWindow_;
};

std::vector<std::string> catalogueTexts()
{
    std::vector<std::string> texts;
    for (int number = 3001; number <= 3005; ++number)
        texts.push_back(LoadTextBytes(number + LanguageOffset()));
    return texts;
}

// The run's problem messages in the string table.
enum Message : int {
    kNotSaved = 3010,
    kListsNotWritten = 3011,
    kNoSetFolder = 3012,
    kNotPacked = 3013,
    kNotDeleted = 3014,
    kNothingFound = 3030,
    kSetNotKept = 3031,
    kPrivateListCut = 3033,
    kRepairToolNotStarted = 3016,
    kRepairToolNotEnded = 3017,
};

// A problem is never told without words: English when the language has no text.
QString message(Message number)
{
    const QString text = LanguageText(number);
    return text.isEmpty() ? LoadText(number).value_or(QString()) : text;
}

// A message, then one path to a line.
QString withPaths(Message number, const std::vector<std::string>& paths)
{
    QString text = message(number);
    for (const auto& path : paths)
        text += u'\n' + ToQt(path);
    return text;
}

QString notSavedMessage(const std::vector<std::string>& paths, bool listsWritten)
{
    QStringList parts;
    if (!paths.empty())
        parts << withPaths(kNotSaved, paths);
    if (!listsWritten)
        parts << message(kListsNotWritten);
    return parts.join(u'\n');
}

// Why the repair files were not saved, when the repair tool did not do its work.
QString repairMessage(backup::RepairRefresh repair)
{
    if (repair == backup::RepairRefresh::NotStarted)
        return message(kRepairToolNotStarted);
    return message(kRepairToolNotEnded).arg(backup::RepairToolTimeLimit() / 1000.0);
}

// A folder of that name, hidden and system ones included; a file of the
// name is no folder, and the run then cannot make its set.
bool folderExists(const std::string& path)
{
    const auto attributes = winapi::FsoGetAttributes(path);
    return attributes && (*attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

enum class SetFolder { Made, Existed, NotMade };

SetFolder makeSetFolder(const std::string& setPath)
{
    if (folderExists(setPath))
        return SetFolder::Existed; // a second run in the same minute writes into the same set
    winapi::CreateDirectoryA(setPath.c_str(), nullptr);
    return folderExists(setPath) ? SetFolder::Made : SetFolder::NotMade;
}

// "close" anywhere in the command line, letter case ignored (ASCII only:
// the line is in the machine's code page).
bool containsClose(const std::string& commandLine)
{
    std::string lower = commandLine;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower.find("close") != std::string::npos;
}

} // namespace

std::string NewDirName() { return "\\Bk" + backup::SetCodeText(backup::MinutesSinceEpoch(winapi::Now())); }

BackupResult RunBackup(const BackupSettings& settings, QWidget* mainWindow)
{
    WindowRunView view(mainWindow);
    return RunBackup(settings, view);
}

BackupResult RunBackup(const BackupSettings& settings, BackupRunView& view)
{
    BackupResult result;
    const std::vector<std::string> backupList = SetBklist(settings);

    // One reading of the clock names the set and dates its catalogue.
    const std::time_t now = winapi::Now();
    const std::string setName = "Bk" + backup::SetCodeText(backup::MinutesSinceEpoch(now));
    result.setPath = backup::RootWithoutBackslash(settings.backupRoot) + "\\" + setName;

    // Everything the run has to say goes on screen and into the result.
    auto problem = [&](const QString& text) {
        result.problems.push_back(text);
        view.showProblem(text);
    };

    if (settings.privateFiles && !settings.privateFileList) {
        const backup::PrivateFileList privateFiles = backup::ReadPrivateFileList();
        if (privateFiles.cut)
            problem(message(kPrivateListCut).arg(privateFiles.count).arg(privateFiles.paths.size()));
    }

    const SetFolder folder = makeSetFolder(result.setPath);
    if (folder == SetFolder::NotMade) {
        // Nothing to copy into, and a rotation now would only lose old sets.
        problem(withPaths(kNoSetFolder, {result.setPath}));
        result.endProgram = settings.autoClose || containsClose(settings.commandLine);
        return result;
    }
    result.setMade = true;

    backup::SetWriteContext context{now, MachineDateFormats(), catalogueTexts()};
    // On Windows NT the repair tool refreshes the repair folder first, and
    // the list is made again after it, so that the set holds what it wrote.
    backup::RepairRefresh repair = backup::RepairRefresh::NotAsked;
    auto writeSet = [&](const std::string& setFolder) {
        if (!IsWindowsNT())
            return backup::DoBackup(setFolder, backupList, context);
        auto nt = backup::DoBackupNT(
            setFolder, settings.repairFiles, [&] { return SetBklist(settings); }, context);
        repair = nt.repair;
        return nt.written;
    };
    backup::SetWriteResult written;
    bool packFailed = false;
    if (settings.compress) {
        const backup::LhaBkResult packed = backup::LhaBk(result.setPath, context, writeSet);
        written = packed.written;
        packFailed = written.complete() && !packed.packed;
    } else {
        written = writeSet(result.setPath);
    }
    result.notSaved = written.notSaved;
    result.allSaved = written.complete();
    result.complete = result.allSaved && !packFailed;

    // Only a complete set may make older ones go. An incomplete set that
    // this run made is removed (a full disk gets its space back); one that
    // the archiver could not pack keeps its copies for the user; a set of
    // the same minute that was there before keeps what it held.
    backup::RotationResult rotation;
    if (result.complete) {
        WaitWithEvents(200);
        rotation = backup::DelBkFile(settings.backupRoot, settings.reserveCount, winapi::Now(), setName);
    } else if (folder == SetFolder::Made && !packFailed) {
        backup::DeleteSet(result.setPath);
    }

    winapi::MessageBeep(0);
    if (repair == backup::RepairRefresh::NotStarted || repair == backup::RepairRefresh::TimedOut)
        problem(repairMessage(repair));
    if (written.saved.empty() && written.notSaved.empty())
        problem(message(kNothingFound));
    else if (!result.allSaved)
        problem(notSavedMessage(written.notSaved, written.listsWritten || !written.notSaved.empty()));
    if (packFailed)
        problem(withPaths(kNotPacked, {result.setPath + "\\BKLZH"}));
    if (!result.complete && !packFailed)
        problem(message(kSetNotKept));
    if (!rotation.notDeleted.empty())
        problem(withPaths(kNotDeleted, rotation.notDeleted));
    if (settings.showMessage && result.complete)
        view.showCompletion();

    result.endProgram = settings.autoClose || containsClose(settings.commandLine);
    return result;
}

} // namespace kivora
