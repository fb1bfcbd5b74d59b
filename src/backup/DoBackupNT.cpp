#include "backup/DoBackupNT.h"

#include "backup/SetCatalogue.h"
#include "platform/CodePageText.h"
#include "platform/MachineDateFormat.h"
#include "platform/Interaction.h"
#include "platform/QtText.h"
#include "platform/Timing.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <QElapsedTimer>

namespace kivora::backup {
namespace {

constexpr const char* kRepairTool = "Rdisk.exe -S ";
// While the tool works the run looks at it this often (the program's own
// interval), and after an answer gives it this long to end (real time).
constexpr int kLookAgainMs = 100;
constexpr int kAnswerTakesMs = 2000;

int& timeLimit()
{
    static int limit = kRepairToolTimeLimitMs;
    return limit;
}

} // namespace

int RepairToolTimeLimit() { return timeLimit(); }
void SetRepairToolTimeLimit(int milliseconds)
{
    timeLimit() = milliseconds > 0 ? milliseconds : kRepairToolTimeLimitMs;
}

bool IsRepairFile(const std::string& fullPath)
{
    // "\repair\" starts with a backslash that must stand as a character of
    // its own: in Shift-JIS a second byte can be 0x5C.
    static const std::string marker = "\\REPAIR\\";
    for (std::size_t i = 0; i < fullPath.size(); i += CharLength(fullPath, i)) {
        if (fullPath[i] == '\\' && UpperAscii(fullPath.substr(i, marker.size())) == marker)
            return true;
    }
    return false;
}

std::string RepairQuestionTitle()
{
    return winapi::GetACP() == 932 ? FromQt(QStringLiteral("ｾｯﾄｱｯﾌﾟ")) : std::string("Setup");
}

RepairRefresh RefreshRepairInformation(int timeLimitMs)
{
    const long tool = Shell(kRepairTool, vbMinimizedFocus);
    if (tool == 0)
        return RepairRefresh::NotStarted;
    QElapsedTimer clock;
    clock.start();
    auto timeLeft = [&] { return static_cast<int>(timeLimitMs - clock.elapsed()); };

    // While the tool refreshes the folder its window can be activated; that
    // ends when its question stands over the window, or when it has ended.
    while (timeLeft() > 0 && AppActivate(tool))
        WaitWithEvents(kLookAgainMs);

    // Its question gets "N", and only its own question: another program's
    // window of the same title is left alone.
    const std::string question = RepairQuestionTitle();
    while (TaskRunning(tool) && timeLeft() > 0) {
        if (AppActivate(tool, question) && SendKeys("N"))
            WaitForTask(tool, std::min(kAnswerTakesMs, timeLeft()));
        else
            WaitWithEvents(kLookAgainMs);
    }
    return TaskRunning(tool) ? RepairRefresh::TimedOut : RepairRefresh::Refreshed;
}

NtSetWriteResult DoBackupNT(const std::string& setPath, bool repairFiles,
                            const std::function<std::vector<std::string>()>& listBackup, const SetWriteContext& context)
{
    NtSetWriteResult result;
    if (repairFiles)
        result.repair = RefreshRepairInformation(RepairToolTimeLimit());
    LetEventsRun();

    // The list is made now, after the refresh: the tool may have made files
    // that were not there before.
    std::vector<std::string> list = listBackup();
    std::vector<std::string> notSaved;
    if (result.repair == RepairRefresh::NotStarted || result.repair == RepairRefresh::TimedOut) {
        // The folder was not refreshed, or the tool may still be writing it.
        std::erase_if(list, [&](const std::string& path) {
            if (!IsRepairFile(path) ||
                winapi::FindFiles(path, winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM).empty())
                return false;
            notSaved.push_back(path);
            return true;
        });
    }

    const std::string repairFolder = setPath + "\\" + kRepairFolderName;
    if (!winapi::FileExists(repairFolder))
        winapi::CreateDirectoryA(repairFolder.c_str(), nullptr);
    result.written =
        WriteSet(setPath, list, context,
                 CatalogueHeaderNT(GeneralDateText(context.now, context.formats), context.texts), notSaved);
    return result;
}

} // namespace kivora::backup
