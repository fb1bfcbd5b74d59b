// Started programs as real host processes, through the Windows surface: they
// run detached from their starter, own windows, take keys, end by
// themselves or are ended, and leave nothing behind when their process dies.
#include "winsim/FaultyHost.h"
#include "winsim/TestMachine.h"
#include "winsim/ToolRun.h"
#include "winsim/api/Files.h"
#include "winsim/api/Processes.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace winsim {
namespace {

using namespace winapi;
using testing::TestMachine;

// Polls until `done` holds, at most `limitMs`.
template <typename Done>
bool eventually(Done done, int limitMs = 10000)
{
    // The steady clock keeps wall-clock changes from stretching the limit. done is checked before
    // the deadline, so a condition that already holds returns true at once. The poll runs every 5
    // ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// After a failed start the failure is recorded and 0 is returned. Tests that go on then use id 0.
DWORD start(const std::string& commandLine, INT show = SW_SHOWNORMAL)
{
    DWORD id = 0;
    EXPECT_TRUE(StartProcessA(commandLine.c_str(), show, &id)) << commandLine;
    return id;
}

std::string title(HWND window)
{
    char text[128];
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The windows of a process, front to back.
std::vector<HWND> windowsOf(DWORD process)
{
    std::vector<HWND> found;
    // Only the windows whose owning process id matches are kept, in the order EnumTopLevelWindows
    // gives them.
    for (HWND w : EnumTopLevelWindows())
        if (GetWindowThreadProcessId(w, nullptr) == process)
            found.push_back(w);
    return found;
}

DWORD exitCode(DWORD process)
{
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    return code;
}

// findTask's result is dereferenced unchecked, so the process must be a known task.
long hostPid(const Machine& machine, DWORD process) { return findTask(machine, process)->pid; }

// A host process's state letter and parent, from /proc ("" when it is gone).
std::pair<std::string, long> stateOf(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, state;
    long ppid = 0;
    // The first two fields of stat, the pid and the name, are skipped. If the file is missing, the
    // reads fail, leaving state "" and ppid 0.
    stat >> skip >> skip >> state >> ppid;
    return {state, ppid};
}

// Gone, or ended and waiting to be reaped by whoever adopted it.
bool processGone(long pid)
{
    const std::string state = stateOf(pid).first;
    // "Z" has ended but is not yet reaped; "X" is dead.
    return state.empty() || state == "Z" || state == "X";
}

long parentOf(long pid) { return stateOf(pid).second; }

TEST(TaskProcess, ProgramRunsInItsOwnDetachedProcessWithItsWindow)
{
    TestMachine m("win98", "en");
    const DWORD editor = start("sysedit.exe");
    ASSERT_NE(editor, 0u);
    EXPECT_EQ(exitCode(editor), STILL_ACTIVE);
    const long pid = hostPid(*m, editor);
    EXPECT_NE(pid, static_cast<long>(::getpid()));
    // The host process is not the test's child, so the starter never has to wait for or reap it.
    EXPECT_NE(parentOf(pid), static_cast<long>(::getpid())) << "nobody's child: the starter never waits for it";

    ASSERT_TRUE(eventually([&] { return windowsOf(editor).size() == 1; }));
    const HWND main = windowsOf(editor)[0];
    EXPECT_EQ(title(main), "System Configuration Editor");
    EXPECT_EQ(GetForegroundWindow(), main);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(WaitForProcess(editor, 50), WAIT_TIMEOUT) << "it stays until it is ended";

    EXPECT_EQ(endAllTasks(*m), 1u);
    EXPECT_EQ(WaitForProcess(editor, 0), WAIT_OBJECT_0);
    // Exit code 1 marks a task ended from outside. Its window is removed with it.
    EXPECT_EQ(exitCode(editor), 1u) << "ended from outside";
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(eventually([&] { return processGone(pid); }));
}

TEST(TaskProcess, KilledProcessLeavesNoTaskAndNoWindow)
{
    TestMachine m("win98", "en");
    const DWORD editor = start("regedit.exe");
    ASSERT_TRUE(eventually([&] { return !windowsOf(editor).empty(); }));
    const long pid = hostPid(*m, editor);
    // SIGKILL gives the process no chance to clean up. The table still marks the task ended with
    // code 1 and drops its windows and the foreground.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    EXPECT_TRUE(eventually([&] { return exitCode(editor) != STILL_ACTIVE; }));
    EXPECT_EQ(exitCode(editor), 1u);
    EXPECT_TRUE(windowsOf(editor).empty());
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    const auto table = taskTable(*m);
    // The ended task stays in the table, flagged, rather than being removed.
    ASSERT_EQ(table.tasks().size(), 1u);
    EXPECT_TRUE(table.tasks()[0].ended);
}

TEST(TaskProcess, QuestionMakesItsOwnerImpossibleToActivateUntilAnswered)
{
    TestMachine m("nt4", "en");
    // Mixed case, a trailing blank and a minimized show still start the tool.
    const DWORD tool = start("Rdisk.exe -S ", SW_SHOWMINIMIZED);
    // While it copies, its main window is there and can be activated.
    ASSERT_TRUE(eventually([&] { return !windowsOf(tool).empty(); }));
    // back() is the rearmost window. Before the question appears, it is the only one.
    const HWND main = windowsOf(tool).back();
    EXPECT_EQ(title(main), "Repair Disk Utility");
    EXPECT_TRUE(SetForegroundWindow(main));

    ASSERT_TRUE(eventually([&] { return windowsOf(tool).size() == 2; }));
    // Once there are two, front() is the question: it stands in front of its owner.
    const HWND question = windowsOf(tool).front();
    EXPECT_EQ(title(question), "Setup");
    EXPECT_EQ(GetWindow(question, GW_OWNER), main);
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_FALSE(SetForegroundWindow(main));
    EXPECT_EQ(GetForegroundWindow(), question);

    // TypeKeys returns how many keys went to the foreground window. The "N" answer ends the tool
    // with exit code 0, and both windows go.
    EXPECT_EQ(TypeKeys("N"), 1u);
    EXPECT_EQ(WaitForProcess(tool, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(exitCode(tool), 0u);
    EXPECT_FALSE(IsWindow(question));
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(TypeKeys("N"), 0u) << "no window in the foreground: nothing is typed";
}

TEST(TaskProcess, StartingRefusesWhatIsNoProgram)
{
    TestMachine m("win98", "en");
    struct Row {
        const char* commandLine;
        DWORD error;
    } rows[] = {
        {"nothere.exe", ERROR_FILE_NOT_FOUND},
        {"C:\\WINDOWS\\WIN.INI", ERROR_BAD_FORMAT},
        {"C:\\WINDOWS", ERROR_FILE_NOT_FOUND},
        {"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& row : rows) {
        // SetLastError(0) ensures the error compared is the one this failed start set.
        DWORD id = 77;
        SetLastError(0);
        EXPECT_FALSE(StartProcessA(row.commandLine, SW_SHOWNORMAL, &id)) << row.commandLine;
        EXPECT_EQ(GetLastError(), row.error) << row.commandLine;
    }
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeProcess(12345, &code)) << "an id never given out";
    EXPECT_TRUE(runningTasks(*m).empty());
}

// Processes whose command line names the machine's folder (its task hosts).
int processesOn(const TestMachine& m)
{
    int count = 0;
    // Every /proc entry is read. Entries that are not processes have no cmdline and give an empty
    // string, so only processes whose command line holds the machine's folder are counted.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline");
        std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (cmdline.find(m.folder().string()) != std::string::npos)
            ++count;
    }
    return count;
}

TEST(TaskProcess, ATaskThatCannotBeRecordedDoesNotRun)
{
    TestMachine m("win98", "en");
    // The table's write fails after the task's process has started.
    DWORD id = 0;
    {
        testing::FaultyHost disk;
        disk.cutWriteAfter(10);
        // FaultyHost is used for host calls only while inPlace lives. The start must fail, and the
        // process it had already begun must not remain.
        testing::HostCallsInPlace inPlace(disk);
        EXPECT_FALSE(StartProcessA("sysedit.exe", SW_SHOWNORMAL, &id));
        EXPECT_TRUE(disk.fired());
    }
    EXPECT_TRUE(eventually([&] { return processesOn(m) == 0; })) << "its process did not stay";
    EXPECT_TRUE(runningTasks(*m).empty());

    // Something else in the table's place: nothing starts at all.
    std::filesystem::create_directory(m->stateFolder() / "tasks.txt");
    EXPECT_FALSE(StartProcessA("sysedit.exe", SW_SHOWNORMAL, &id));
    EXPECT_EQ(processesOn(m), 0);
}

TEST(TaskProcess, ProcessesStartedAtOnceAreAllKept)
{
    TestMachine m("win98", "en");
    // Several winsim tools start programs at the same moment; each task is
    // kept with an id of its own.
    constexpr int kStarters = 6;
    std::vector<std::thread> starters;
    for (int i = 0; i < kStarters; ++i)
        starters.emplace_back([&] { testing::runTool(m, {"run", "sysedit.exe"}); });
    for (auto& t : starters)
        t.join();
    const auto tasks = runningTasks(*m);
    ASSERT_EQ(tasks.size(), static_cast<std::size_t>(kStarters));
    std::set<int> ids;
    for (const auto& t : tasks)
        ids.insert(t.id);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kStarters));
    EXPECT_EQ(taskTable(*m).windows().size(), static_cast<std::size_t>(kStarters));
}

TEST(TaskProcess, ActivationByTitleTakesOnlyWindowsThatCanBeActivated)
{
    TestMachine m("nt4", "ja");
    // The title as code page 932 bytes, the form the machine's titles are compared in.
    const std::string setup = text::fromUtf8("ｾｯﾄｱｯﾌﾟ", 932);
    EXPECT_FALSE(activateTitle(*m, setup)) << "no such window";
    const DWORD tool = start("rdisk.exe -S");
    ASSERT_TRUE(eventually([&] { return windowsOf(tool).size() == 2; }));
    const DWORD other = start("sysedit.exe");
    ASSERT_TRUE(eventually([&] { return windowsOf(other).size() == 1; }));
    // The third argument limits the search to that task's windows.
    EXPECT_FALSE(activateTitle(*m, setup, other)) << "not that task's window";
    auto question = activateTitle(*m, setup, tool);
    ASSERT_TRUE(question);
    // activateTitle returns the handle as a number, cast back to HWND for the comparison.
    EXPECT_EQ(GetForegroundWindow(), reinterpret_cast<HWND>(static_cast<std::uintptr_t>(*question)));
    const std::string main = text::fromUtf8("修復ディスク ユーティリティ", 932);
    // The main window's title cannot be activated while the question is modal over it. Activating
    // the tool's task fails for the same reason, while the other task succeeds.
    EXPECT_FALSE(activateTitle(*m, main)) << "the question is modal over it";
    EXPECT_FALSE(activateTask(*m, tool));
    EXPECT_TRUE(activateTask(*m, other));
}

} // namespace
} // namespace winsim
