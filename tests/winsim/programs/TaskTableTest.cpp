// The task table on its own: its text form keeps every byte, ids are never
// given twice, and a modal window keeps its owner from being activated.
#include "winsim/programs/TaskTable.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace winsim {
namespace {

WindowRecord window(TaskId task, const std::string& title, WindowHandle owner = 0)
{
    WindowRecord w;
    w.task = task;
    w.title = title;
    w.owner = owner;
    return w;
}

TEST(TaskTable, TextFormKeepsEveryByteOfItsFields)
{
    // "ソ" ends in 0x5C, the byte of a backslash; keys hold Escape and Enter.
    const std::string sjis = text::fromUtf8("ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ ソ", 932);
    TaskTable table;
    TaskRecord t;
    t.pid = 4242;
    t.kind = "regedit";
    t.program = "C:\\WINDOWS\\regedit.exe";
    t.parameters = "/E \"C:\\My Documents\\a\tb.reg\"\r\n" + sjis;
    t.keys = "y\x1b\r\\";
    t.show = 2;
    t.waiting = true;
    const TaskId id = table.addTask(t).id;
    const WindowHandle main = table.addWindow(window(id, sjis), true);
    table.addWindow(window(id, "Setup\tx", main), true);

    const TaskTable back = TaskTable::parse(table.serialize());
    const TaskRecord* read = back.task(id);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->parameters, t.parameters);
    EXPECT_EQ(read->keys, t.keys);
    EXPECT_EQ(read->pid, 4242);
    EXPECT_EQ(read->show, 2);
    EXPECT_TRUE(read->waiting);
    EXPECT_FALSE(read->ended);
    ASSERT_EQ(back.windows().size(), 2u);
    EXPECT_EQ(back.windows()[0].title, "Setup\tx");
    EXPECT_EQ(back.windows()[0].owner, main);
    EXPECT_EQ(back.windows()[1].title, sjis);
    EXPECT_EQ(back.foreground(), back.windows()[0].handle);
    EXPECT_EQ(back.serialize(), table.serialize());
}

TEST(TaskTable, IdsAreNeverGivenTwice)
{
    TaskTable table;
    const TaskId first = table.addTask({}).id;
    table.addWindow(window(first, "A"), true);
    table.endTask(first, 0);
    table.forgetEndedTasks(0);
    EXPECT_EQ(table.task(first), nullptr);
    const TaskId second = table.addTask({}).id;
    EXPECT_GT(second, first);

    // Even when the line that keeps the counters is lost, the records left
    // keep the next ids beyond theirs.
    std::string text = table.serialize();
    text.erase(text.find("next\t"), text.find('\n', text.find("next\t")) - text.find("next\t") + 1);
    TaskTable damaged = TaskTable::parse(text);
    EXPECT_GT(damaged.addTask({}).id, second);
}

TEST(TaskTable, ModalWindowKeepsItsOwnerFromBeingActivated)
{
    TaskTable table;
    const TaskId tool = table.addTask({}).id;
    const TaskId other = table.addTask({}).id;
    const WindowHandle elsewhere = table.addWindow(window(other, "Setup"), true);
    const WindowHandle main = table.addWindow(window(tool, "Repair Disk Utility"), true);
    EXPECT_EQ(table.mainWindowOf(tool), main);
    EXPECT_TRUE(table.canActivate(main));

    const WindowHandle question = table.addWindow(window(tool, "Setup", main), true);
    EXPECT_FALSE(table.canActivate(main));
    EXPECT_FALSE(table.activate(main));
    EXPECT_EQ(table.foreground(), question);
    EXPECT_EQ(table.mainWindowOf(tool), main) << "the question is not the main window";
    EXPECT_TRUE(table.activate(elsewhere));

    // The question goes: its owner can be activated again, and the
    // foreground stays where it was.
    table.removeWindow(question);
    EXPECT_TRUE(table.canActivate(main));
    EXPECT_EQ(table.foreground(), elsewhere);

    // A question that goes while in the foreground hands it to its owner.
    const WindowHandle again = table.addWindow(window(tool, "Setup", main), true);
    EXPECT_EQ(table.foreground(), again);
    table.removeWindow(again);
    EXPECT_EQ(table.foreground(), main);

    // An ended task takes its windows with it.
    table.endTask(tool, 0);
    EXPECT_EQ(table.window(main), nullptr);
    EXPECT_EQ(table.foreground(), 0u);
    ASSERT_NE(table.task(tool), nullptr);
    EXPECT_TRUE(table.task(tool)->ended);
    EXPECT_NE(table.window(elsewhere), nullptr);
}

} // namespace
} // namespace winsim
