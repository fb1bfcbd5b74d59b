// The Windows NT repair tool as a task:
//
//   rdisk.exe -S    refreshes the repair folder (%windir%\repair) from the
//                   live hives, the security hives included, then asks
//                   whether to make an Emergency Repair Disk
//   rdisk.exe -S-   the same refresh without the question
//   rdisk.exe       the tool's window, until it is ended
//
// While it copies, its main window stays up and can be activated. The
// question is a window titled "ｾｯﾄｱｯﾌﾟ" on a Japanese machine and "Setup" on
// an English one, modal over the main window. "N" (or Escape) ends the
// tool; "Y" (or Enter) also ends it, since the machine has no floppy drive
// to write a disk to.
//
// Each hive goes to the repair folder under its short repair name: the last
// letter of its extension made "_" (NTUSER.DAT -> ntuser.da_), "._" for a
// name without one (SOFTWARE -> software._). The copies hold the hives'
// content as it stood when the tool ran. Exit code 0, or 2 when a copy
// could not be made.
#include "winsim/programs/BuiltinPrograms.h"

#include "winsim/fs/Attributes.h"
#include "winsim/machine/Machine.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

namespace winsim {
namespace {

constexpr int kDone = 0;
constexpr int kFailed = 2;
// The pause after each copy: the work takes a moment, as it does on NT,
// during which the main window is there to be activated.
constexpr std::chrono::milliseconds kPauseAfterCopy{40};

std::string repairName(const std::string& hiveFile)
{
    std::string name = hiveFile.substr(hiveFile.rfind('\\') + 1);
    std::string lower;
    for (char c : name)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const auto dot = lower.rfind('.');
    if (dot == std::string::npos || dot + 1 == lower.size())
        return lower + "._";
    lower.back() = '_';
    return lower;
}

class RepairDiskUtility {
public:
    explicit RepairDiskUtility(TaskSession& session)
        : session_(session), machine_(session.machine()), cp_(machine_.codePage())
    {
    }

    int run()
    {
        const std::string& options = session_.self().parameters;
        const auto words = splitParameters(options);
        bool refresh = false, ask = true;
        for (const auto& w : words) {
            const std::string upper = text::toUpper(w, cp_);
            if (upper == "-S" || upper == "/S")
                refresh = true;
            else if (upper == "-S-" || upper == "/S-")
                refresh = true, ask = false;
            else {
                log("unknown switch " + text::toUtf8(w, cp_));
                return kFailed;
            }
        }
        if (!refresh)
            return runResidentProgram(session_);

        const WindowHandle main = session_.openWindow(mainWindowTitle("rdisk", session_.japanese(), cp_),
                                                      say("構成を保存しています...", "Saving configuration..."));
        const int result = refreshRepairFolder();
        if (result != kDone || !ask || session_.endRequested())
            return session_.endRequested() ? kEndedFromOutside : result;

        session_.openWindow(say("ｾｯﾄｱｯﾌﾟ", "Setup"),
                            say("ハード ディスク上の修復情報を更新しました。緊急修復ディスクを作成しますか?",
                                "The repair information on your hard disk was updated. "
                                "Do you want to create an Emergency Repair Disk?"),
                            main);
        for (;;) {
            auto key = session_.nextKey(std::chrono::seconds(60));
            if (!key) {
                if (session_.endRequested())
                    return kEndedFromOutside;
                continue;
            }
            const std::string upper = text::toUpper(*key, cp_);
            if (upper == "N" || upper == "\x1b")
                return kDone;
            if (upper == "Y" || upper == "\r") {
                log("no floppy disk drive: no Emergency Repair Disk made");
                return kDone;
            }
        }
    }

private:
    std::string say(const char* japanese, const char* english) const
    {
        return session_.japanese() ? text::fromUtf8(japanese, cp_) : std::string(english);
    }

    void log(const std::string& what) const
    {
        machine_.record("tasks.log", "rdisk " + text::toUtf8(session_.self().parameters, cp_) + ": " + what);
    }

    int refreshRepairFolder()
    {
        auto& files = machine_.files();
        const std::string repair = machine_.facts().windowsDir + "\\repair";
        if (!files.isDirectory(repair) && files.createDirectory(repair) != ERROR_SUCCESS) {
            log("cannot make " + text::toUtf8(repair, cp_));
            return kFailed;
        }
        std::vector<std::pair<std::string, std::string>> copies; // live file, repair name
        for (const auto& hive : machine_.registry().layout().hives())
            copies.emplace_back(hive.file, repairName(hive.file));
        for (const char* name : {"autoexec.nt", "config.nt"})
            if (files.exists(machine_.facts().systemDir + "\\" + name))
                copies.emplace_back(machine_.facts().systemDir + "\\" + name, name);

        int copied = 0;
        for (const auto& [live, name] : copies) {
            if (session_.endRequested())
                return kEndedFromOutside;
            const std::string target = repair + "\\" + name;
            // An older copy may have been left read-only; the tool replaces it.
            if (auto attributes = files.attributes(target); attributes && (*attributes & kReadOnly))
                files.setAttributes(target, *attributes & ~kReadOnly);
            if (files.copyFile(live, target, false) != ERROR_SUCCESS) {
                log("cannot copy " + text::toUtf8(live, cp_));
                return kFailed;
            }
            files.setAttributes(target, kArchive);
            ++copied;
            session_.pause(kPauseAfterCopy);
        }
        log("refreshed " + std::to_string(copied) + " files");
        return kDone;
    }

    TaskSession& session_;
    Machine& machine_;
    int cp_;
};

} // namespace

int runRepairDiskUtility(TaskSession& session) { return RepairDiskUtility(session).run(); }

} // namespace winsim
