// The task commands of the winsim tool as a script uses them: the registry
// editor's export, silent import and confirmed import through run, open and
// keys; status showing tasks and windows; activate and end.
#include "winsim/TestMachine.h"
#include "winsim/ToolRun.h"
#include "winsim/programs/Tasks.h"
#include "winsim/registry/Registry.h"

#include <gtest/gtest.h>

namespace winsim {
namespace {

using testing::runTool;
using testing::TestMachine;

// The tests change this key's Background value and watch the registry editor's import put it back.
constexpr const char* kColors = "HKEY_CURRENT_USER\\Control Panel\\Colors";

// Only the first line of `reg get` output is kept: the value's data as the tests compare it.
std::string background(TestMachine& m)
{
    auto out = runTool(m, {"reg", "get", kColors, "Background"}).out;
    return out.substr(0, out.find('\n'));
}

TEST(TaskCommands, RegistryEditorThroughRunOpenAndKeys)
{
    TestMachine m("win98", "en");
    // The raw string passes backslashes and quotes as typed. /E exports the whole Control Panel
    // branch to cp.reg.
    auto run = runTool(m, {"run", R"(regedit.exe /E "C:\My Documents\cp.reg" "HKEY_CURRENT_USER\Control Panel")"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ended (exit code 0)"), std::string::npos) << run.out;
    const auto text = m->files().readFile("C:\\My Documents\\cp.reg");
    ASSERT_TRUE(text);
    // rfind with position 0 only tests whether the file starts with the REGEDIT4 header.
    EXPECT_EQ(text->rfind("REGEDIT4\r\n", 0), 0u);
    EXPECT_NE(text->find("[HKEY_CURRENT_USER\\Control Panel\\Colors]"), std::string::npos);
    EXPECT_NE(runTool(m, {"status"}).out.find("tasks: none"), std::string::npos) << "no editor is left";

    runTool(m, {"reg", "set", kColors, "Background", "sz", "1 2 3"});
    // The silent import restores the value the export saw, "0 128 128".
    EXPECT_EQ(runTool(m, {"run", R"(regedit.exe /s "C:\My Documents\cp.reg")"}).status, 0);
    EXPECT_EQ(background(m), "0 128 128");

    runTool(m, {"reg", "set", kColors, "Background", "sz", "4 5 6"});
    // Opening the .reg file starts an editor that asks before importing. Until the "y" at 342, the
    // value stays "4 5 6".
    auto open = runTool(m, {"open", "C:\\My Documents\\cp.reg"});
    EXPECT_EQ(open.status, 0) << open.err;
    EXPECT_NE(open.out.find("waits for input in window"), std::string::npos) << open.out;
    auto status = runTool(m, {"status"}).out;
    EXPECT_NE(status.find("\"Registry Editor\" foreground"), std::string::npos) << status;
    EXPECT_EQ(background(m), "4 5 6") << "nothing is imported before the answer";

    auto keys = runTool(m, {"keys", "y"});
    EXPECT_EQ(keys.status, 0) << keys.err;
    EXPECT_EQ(background(m), "0 128 128");
    // The editor says how it went, and closes at a key (or by itself soon).
    runTool(m, {"keys", "~"});
    // "~" is Enter. Once it closes the editor's last message, end --all finds no task left.
    EXPECT_EQ(runTool(m, {"end", "--all"}).out, "ended 0 tasks\n") << "the editor has ended";
    // With no window in the foreground, keys fails with status 1. The refused notation at 369
    // gives 2 instead.
    EXPECT_EQ(runTool(m, {"keys", "y"}).status, 1) << "no window in the foreground";
}

TEST(TaskCommands, ActivateAndEnd)
{
    TestMachine m("nt4", "ja");
    // On the Japanese NT machine, rdisk's question window carries a Japanese title.
    auto run = runTool(m, {"run", "rdisk -S"});
    EXPECT_NE(run.out.find("waits for input in window"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ｾｯﾄｱｯﾌﾟ"), std::string::npos) << run.out;
    // Task 1's question is modal over its window, so activating the task fails. The question
    // itself can be activated by its title.
    EXPECT_EQ(runTool(m, {"activate", "--task", "1"}).status, 1) << "its question stands over its window";
    EXPECT_EQ(runTool(m, {"activate", "ｾｯﾄｱｯﾌﾟ"}).status, 0);
    EXPECT_EQ(runTool(m, {"activate", "Setup"}).status, 1) << "the Japanese machine's title only";
    // A task id that is no number is a usage error, status 2.
    EXPECT_EQ(runTool(m, {"activate", "--task", "x"}).status, 2);

    EXPECT_EQ(runTool(m, {"run", "sysedit"}).status, 0);
    EXPECT_EQ(runningTasks(*m).size(), 2u);
    // Task 2 is the sysedit just started. Ending it a second time fails with status 1.
    EXPECT_EQ(runTool(m, {"end", "2"}).status, 0);
    EXPECT_EQ(runTool(m, {"end", "2"}).status, 1) << "ended already";
    auto end = runTool(m, {"end", "--all"});
    EXPECT_EQ(end.out, "ended 1 tasks\n");
    EXPECT_TRUE(runningTasks(*m).empty());
    EXPECT_EQ(runTool(m, {"keys", "+y"}).status, 2) << "Shift is not offered";
}

} // namespace
} // namespace winsim
