// Shell, AppActivate, SendKeys and the waits, on the test desk: which window
// each call reaches, and that a question keeps its program's main window
// from being activated.
#include "platform/Interaction.h"
#include "platform/TestDesk.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace kivora {
namespace {

class InteractionTest : public ::testing::Test {
protected:
    // SetDesk swaps in the test desk and returns the one it replaced, which TearDown puts back.
    void SetUp() override { before_ = SetDesk(&desk); }
    void TearDown() override { SetDesk(before_); }

    TestDesk desk;
    TaskDesk* before_ = nullptr;
};

TEST_F(InteractionTest, ShellStartsWithTheWindowStyleAndGivesTheTaskId)
{
    int show = -1;
    // Records the show mode that Shell passes and returns a new task id, which Shell is expected
    // to return as a positive number.
    desk.onStart = [&](const std::string&, int mode) {
        show = mode;
        return desk.addTask();
    };
    struct Row {
        VbAppWinStyle style;
        int show;
    } rows[] = {{vbHide, 0}, {vbNormalFocus, 1}, {vbMinimizedFocus, 2}, {vbNormalNoFocus, 4}, {vbMinimizedNoFocus, 7}};
    for (const auto& row : rows) {
        EXPECT_GT(Shell("Rdisk.exe -S ", row.style), 0);
        EXPECT_EQ(show, row.show) << row.style;
    }
    EXPECT_EQ(desk.started.back(), "Rdisk.exe -S ");
    desk.onStart = nullptr;
    // With no start handler the desk starts nothing, and Shell is expected to return 0.
    EXPECT_EQ(Shell("nothere.exe"), 0);
}

TEST_F(InteractionTest, ActivationFindsOnlyWindowsThatCanBeActivated)
{
    const long tool = desk.addTask();
    const long other = desk.addTask();
    const DeskWindowId main = desk.addWindow(tool, "Repair Disk Utility");
    const DeskWindowId foreign = desk.addWindow(other, "Setup");
    EXPECT_TRUE(AppActivate(tool));
    EXPECT_EQ(desk.activeWindow(), main);

    // The third argument makes main the owner of this question window. While it stands, the tool
    // can no longer be activated by its task or by the main window's title.
    const DeskWindowId question = desk.addWindow(tool, "Setup", main);
    EXPECT_FALSE(AppActivate(tool)) << "its question stands over the main window";
    EXPECT_FALSE(AppActivate(std::string("Repair Disk Utility")));
    EXPECT_FALSE(AppActivate(std::string("Repair Disk"))) << "titles match exactly";

    // By title alone the front-most "Setup" wins, whoever owns it; by task
    // and title only the tool's own.
    EXPECT_TRUE(AppActivate(other));
    EXPECT_TRUE(AppActivate(std::string("Setup")));
    EXPECT_EQ(desk.activeWindow(), foreign);
    EXPECT_TRUE(AppActivate(tool, "Setup"));
    EXPECT_EQ(desk.activeWindow(), question);
    // Keys are expected to go to the window just activated, tagged with the task that owns it.
    EXPECT_TRUE(SendKeys("N"));
    ASSERT_EQ(desk.keystrokes.size(), 1u);
    EXPECT_EQ(desk.keystrokes[0].window, question);
    EXPECT_EQ(desk.keystrokes[0].task, tool);

    // Ending the task is expected to take its windows with it. After that nothing can be activated
    // and no window is in the foreground for SendKeys.
    desk.endTask(tool);
    EXPECT_FALSE(AppActivate(tool, "Setup"));
    EXPECT_FALSE(AppActivate(tool));
    EXPECT_FALSE(SendKeys("N")) << "nothing in the foreground";
}

TEST_F(InteractionTest, WaitForTaskEndsAtItsLimit)
{
    const long task = desk.addTask();
    int looks = 0;
    // onLook runs on each check the wait makes. The fifth check ends the task with exit code 3.
    desk.onLook = [&] {
        if (++looks == 5)
            desk.endTask(task, 3);
    };
    EXPECT_TRUE(WaitForTask(task, 10000));
    EXPECT_EQ(TaskExitCode(task), 3ul);

    desk.onLook = nullptr;
    const long stuck = desk.addTask();
    QElapsedTimer clock;
    clock.start();
    // The stuck task never ends, so the wait is expected to give up after at least 150 ms and
    // leave the task running with no exit code.
    EXPECT_FALSE(WaitForTask(stuck, 150));
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_TRUE(TaskRunning(stuck));
    EXPECT_EQ(TaskExitCode(stuck), std::nullopt);
}

} // namespace
} // namespace kivora
