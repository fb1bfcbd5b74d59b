// Exports and imports through the machine's registry editor: quoted paths
// and keys with blanks, the wait for the export, the import confirmed on the
// editor's own question in the machine's language, and failures reported.
#include "platform/Module_ini.h"
#include "platform/RegEditor.h"
#include "platform/TestDesk.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"
#include "winsim/api/Processes.h"
#include "winsim/api/Registry.h"
#include "winsim/programs/TaskControl.h"
#include "winsim/programs/Tasks.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

constexpr const char* kColors = "Control Panel\\Colors";

std::string background() { return RegGetString(winapi::HKEY_CURRENT_USER, kColors, "Background"); }

TEST(RegEditor, ExportWaitsForTheEditorAndQuotesWhatHasBlanks)
{
    winsim::testing::TestMachine m("win98", "ja");
    EXPECT_TRUE(RegExportKey("C:\\My Documents\\cp.reg", "HKEY_CURRENT_USER\\Control Panel"));
    // Read at once: the export is complete when the call returns.
    const auto text = winapi::ReadTextFile("C:\\My Documents\\cp.reg");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("REGEDIT4\r\n", 0), 0u);
    EXPECT_NE(text->find("[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n"), std::string::npos);
    EXPECT_TRUE(winsim::runningTasks(*m).empty());

    // A key already in quotes is quoted once.
    EXPECT_TRUE(RegExportKey("C:\\desk.reg", "\"HKEY_CURRENT_USER\\Control Panel\\desktop\""));
    EXPECT_NE(winapi::ReadTextFile("C:\\desk.reg").value_or("").find("[HKEY_CURRENT_USER\\Control Panel\\desktop]"),
              std::string::npos);

    EXPECT_FALSE(RegExportKey("C:\\none.reg", "HKEY_CURRENT_USER\\No Such Key"));
    EXPECT_FALSE(winapi::FileExists("C:\\none.reg"));
    EXPECT_FALSE(RegExportKey("C:\\No Folder\\x.reg", "HKEY_CURRENT_USER\\Control Panel"));
}

TEST(RegEditor, ImportAnswersTheEditorsOwnQuestionInTheMachinesLanguage)
{
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        winsim::testing::TestMachine m("nt4", language);
        ASSERT_TRUE(RegExportKey("C:\\cp.reg", "HKEY_CURRENT_USER\\Control Panel"));
        RegSetString(winapi::HKEY_CURRENT_USER, kColors, "Background", "1 2 3");

        // Another copy of the editor shows its window under the same title,
        // in front: it must get no key.
        winapi::DWORD other = 0;
        ASSERT_TRUE(winapi::StartProcessA("regedit.exe", winapi::SW_SHOWNORMAL, &other));
        ASSERT_TRUE(winsim::waitUntilSettled(*m, other, std::chrono::seconds(10)));

        EXPECT_TRUE(RegImportFile(nullptr, "C:\\cp.reg"));
        EXPECT_EQ(background(), "0 128 128");
        const auto bystander = winsim::findTask(*m, other);
        ASSERT_TRUE(bystander);
        EXPECT_FALSE(bystander->ended);
        EXPECT_EQ(bystander->keys, "") << "no key went to the other editor";
        EXPECT_EQ(winsim::runningTasks(*m).size(), 1u) << "the importing editor has ended";
    }
}

TEST(RegEditor, ImportThatFailsIsReported)
{
    winsim::testing::TestMachine m("win98", "en");
    winapi::WriteTextFile("C:\\broken.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n\"Oops\r\n");
    EXPECT_FALSE(RegImportFile(nullptr, "C:\\broken.reg"));
    EXPECT_FALSE(RegImportFile(nullptr, "C:\\missing.reg"));
    EXPECT_EQ(background(), "0 128 128");
    EXPECT_TRUE(winsim::runningTasks(*m).empty());
}

TEST(RegEditor, ImportKeysGoOnlyToTheEditorThatOpenedTheFile)
{
    winsim::testing::TestMachine m("win98", "en");
    TestDesk desk;
    TaskDesk* before = SetDesk(&desk);
    long editor = 0;
    DeskWindowId question = 0, answer = 0;
    desk.onOpen = [&](const std::string&) {
        editor = desk.addTask();
        question = desk.addWindow(editor, "Registry Editor");
        // Another program's window of the same title comes up in front.
        desk.addWindow(desk.addTask(), "Registry Editor");
        return editor;
    };
    desk.onKeys = [&](const TestDesk::Keystroke& k) {
        if (k.window == question) {
            desk.removeWindow(question);
            answer = desk.addWindow(editor, "Registry Editor");
        } else if (k.window == answer) {
            desk.endTask(editor, 0);
        }
    };
    EXPECT_TRUE(RegImportFile(nullptr, "C:\\x.reg"));
    ASSERT_EQ(desk.keystrokes.size(), 2u);
    for (const auto& k : desk.keystrokes) {
        EXPECT_EQ(k.task, editor);
        EXPECT_EQ(k.keys, "y");
    }

    // An editor that never ends is given up at the limit, and the import
    // counts as not done.
    desk.keystrokes.clear();
    desk.onKeys = nullptr;
    EXPECT_FALSE(RegImportFile(nullptr, "C:\\x.reg", 200));
    EXPECT_EQ(desk.keystrokes.size(), 1u) << "its question is answered once";
    SetDesk(before);
}

} // namespace
} // namespace kivora
