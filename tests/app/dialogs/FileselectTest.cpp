// The private-file window: the list from the settings file, files added
// through the open-file dialog (several in one answer), deleted, and the
// list written back whole when the window closes.
#include "app/dialogs/DialogAnswers.h"
#include "dialogs/frmFileselect.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/syspara.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kivora {
namespace {

using List = std::vector<std::string>;

// Each test gets a new simulated Windows 98 machine and a ScriptedDialogs. The ScriptedDialogs
// makes itself the dialog service while it lives, so every open-file dialog the window shows takes
// its answer from dialogs.openAnswers, and each request is recorded in dialogs.openRequests.
class FileselectTest : public ::testing::Test {
protected:
    // SetUp runs after the members are built, so the settings file is named on a machine that
    // already exists. Every test reads and writes its prvfiles section.
    void SetUp() override { SetCurrentIniFile("C:\\KIVORA\\Kivora.ini"); }

    // The count is stored as given text rather than taken from entries.size(), so a test can store
    // a count that is not a number or that disagrees with the entries. Entries go under the keys
    // "0", "1" and so on, and any other keys already in the file stay as they are.
    void setList(const List& entries, const std::string& count)
    {
        WriteIni("prvfiles", "count", count);
        for (std::size_t i = 0; i < entries.size(); ++i)
            WriteIni("prvfiles", std::to_string(i), entries[i]);
    }
    // The list the settings file holds: count and the entries below it.
    List storedList()
    {
        List entries;
        // std::stoi throws on a count that is not a number, so this is called only after the
        // window has written its list back. A count of 0 returns an empty list without reading any
        // entry key.
        const int count = std::stoi(ReadIni("prvfiles", "count"));
        for (int i = 0; i < count; ++i)
            entries.push_back(ReadIni("prvfiles", std::to_string(i)));
        return entries;
    }

    winsim::testing::TestMachine machine{"win98", "en"};
    testing::ScriptedDialogs dialogs;
};

TEST_F(FileselectTest, AddSeveralDeleteAndCloseWriteTheSortedList)
{
    // The long-named file is written so that it exists and has a short path. C:\GONE.DAT is never
    // created, so it is listed as missing.
    ASSERT_TRUE(winapi::WriteTextFile("C:\\My Documents\\notes long.txt", "n\r\n"));
    setList({"C:\\AUTOEXEC.BAT", "C:\\GONE.DAT"}, "2");
    frmFileselect window(nullptr);
    // A file that is not there now keeps its entry, marked.
    EXPECT_EQ(window.entries(), (List{"C:\\AUTOEXEC.BAT", "C:\\GONE.DAT"}));
    // Row 1 is C:\GONE.DAT. entries() keeps the plain path, and only the row's text carries the
    // marker.
    EXPECT_TRUE(window.prvlist->item(1)->text().endsWith(QStringLiteral("(missing)")));

    // Three files in one answer, one of them listed already.
    dialogs.openAnswers.push_back(List{"C:\\WINDOWS\\WIN.INI", "C:\\My Documents\\notes long.txt", "C:\\AUTOEXEC.BAT"});
    // Command1 opens the open-file dialog. The window makes exactly one request, and its filter,
    // starting folder and multi-select flag are then checked.
    window.Command1->click();
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    const FileDialogRequest& asked = dialogs.openRequests[0];
    EXPECT_EQ(asked.filter, QStringLiteral("*.dat |*.dat| *.ini |*.ini| *.* |*.*"));
    EXPECT_EQ(asked.initialFolder, GetWindowsDir());
    EXPECT_TRUE(asked.multiSelect);
    // The dialog answered the long name, but the window stores the short form that GetShortPath
    // gives, here C:\MYDOCU~1\NOTESL~1.TXT.
    const std::string notes = GetShortPath("C:\\My Documents\\notes long.txt");
    ASSERT_EQ(notes, "C:\\MYDOCU~1\\NOTESL~1.TXT");
    // Three answered paths add two entries: the second C:\AUTOEXEC.BAT is dropped, and the list is
    // kept sorted, with C:\A… before C:\G… before C:\M… before C:\W….
    EXPECT_EQ(window.entries(), (List{"C:\\AUTOEXEC.BAT", "C:\\GONE.DAT", notes, "C:\\WINDOWS\\WIN.INI"}));

    // Command3 closes the window and writes the whole list back, including the entry for the
    // missing file.
    window.Command3->click();
    EXPECT_EQ(storedList(), (List{"C:\\AUTOEXEC.BAT", "C:\\GONE.DAT", notes, "C:\\WINDOWS\\WIN.INI"}));
}

// Each case opens a new window on the same four stored entries. Deleting row 2 (C.DAT) moves the
// selection to row 1 (B.DAT), the entry above. Deleting row 0 leaves nothing selected, since no
// entry is above it. With no row chosen, Command2 deletes nothing.
TEST_F(FileselectTest, DeleteSelectsTheEntryAbove)
{
    setList({"C:\\A.DAT", "C:\\B.DAT", "C:\\C.DAT", "C:\\D.DAT"}, "4");
    struct Case {
        int selected;
        List left;
        int selectedAfter; // -1: none
    };
    const Case cases[] = {{0, {"C:\\B.DAT", "C:\\C.DAT", "C:\\D.DAT"}, -1},
                          {2, {"C:\\A.DAT", "C:\\B.DAT", "C:\\D.DAT"}, 1},
                          {-1, {"C:\\A.DAT", "C:\\B.DAT", "C:\\C.DAT", "C:\\D.DAT"}, -1}};
    for (const Case& c : cases) {
        frmFileselect window(nullptr);
        // setCurrentRow(-1) clears the current row, so the third case presses delete with nothing
        // chosen.
        window.prvlist->setCurrentRow(c.selected);
        window.Command2->click();
        EXPECT_EQ(window.entries(), c.left) << c.selected;
        const QList<QListWidgetItem*> selected = window.prvlist->selectedItems();
        // The selection is read from selectedItems() and turned into a row number, or -1 when
        // nothing is selected.
        EXPECT_EQ(selected.isEmpty() ? -1 : window.prvlist->row(selected.front()), c.selectedAfter) << c.selected;
    }
}

// Each case starts from an empty settings file, opens the window and closes it with the close box.
// A count that is not a number yields no entries and an empty written list. Keys past the count
// are ignored. Keys within the count that are empty or missing are dropped.
TEST_F(FileselectTest, WhatTheSettingsFileHolds)
{
    struct Case {
        const char* what;
        List stored;
        std::string count;
        List shown;
        List written;
    };
    const Case cases[] = {
        {"not a number", {"C:\\AUTOEXEC.BAT"}, "abc", {}, {}},
        {"keys past the count", {"C:\\CONFIG.SYS", "C:\\AUTOEXEC.BAT"}, "1", {"C:\\CONFIG.SYS"}, {"C:\\CONFIG.SYS"}},
        // Missing and empty keys name no file: they are not kept.
        {"empty and missing keys", {"C:\\CONFIG.SYS", ""}, "3", {"C:\\CONFIG.SYS"}, {"C:\\CONFIG.SYS"}},
    };
    for (const Case& c : cases) {
        // Removing the settings file keeps keys from the previous case out of this one.
        winapi::DeleteFileA("C:\\KIVORA\\Kivora.ini");
        setList(c.stored, c.count);
        {
            frmFileselect window(nullptr);
            EXPECT_EQ(window.entries(), c.shown) << c.what;
            window.show();
            window.close(); // the close box
        }
        EXPECT_EQ(storedList(), c.written) << c.what;
    }
}

// Deleting the only entry and closing writes a count of 0, but key "0" is left in the file. A
// reader that stops at the count, as storedList does, still sees an empty list.
TEST_F(FileselectTest, EmptyListWritesCountZeroAndLeavesOldKeys)
{
    setList({"C:\\CONFIG.SYS"}, "1");
    frmFileselect window(nullptr);
    window.prvlist->setCurrentRow(0);
    window.Command2->click();
    window.Command3->click();
    EXPECT_EQ(ReadIni("prvfiles", "count"), "0");
    EXPECT_EQ(ReadIni("prvfiles", "0"), "C:\\CONFIG.SYS");
}

// The first click is answered with Cancel and the second with a file that does not exist. Neither
// click adds an entry or shows a message box, so dialogs.messages stays empty.
TEST_F(FileselectTest, CancelAndVanishedFilesAddNothing)
{
    setList({"C:\\CONFIG.SYS"}, "1");
    frmFileselect window(nullptr);
    dialogs.openAnswers.push_back(std::nullopt);         // Cancel
    dialogs.openAnswers.push_back(List{"C:\\GONE.TXT"}); // gone before it was added
    window.Command1->click();
    window.Command1->click();
    EXPECT_EQ(window.entries(), List{"C:\\CONFIG.SYS"});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FileselectTest, OneAnswerCarriesAnyNumberOfFiles)
{
    // Far more than a 260-byte answer buffer could carry.
    List chosen;
    // Forty files are created, C:\My Documents\F100.TXT to F139.TXT, each path 24 characters long,
    // so the single answer is 960 characters in all.
    for (int i = 0; i < 40; ++i) {
        const std::string path = "C:\\My Documents\\F" + std::to_string(100 + i) + ".TXT";
        ASSERT_TRUE(winapi::WriteTextFile(path, "x"));
        chosen.push_back(path);
    }
    frmFileselect window(nullptr);
    dialogs.openAnswers.push_back(chosen);
    window.Command1->click();
    EXPECT_EQ(window.entries().size(), 40u);
    // Only the folder part is shortened: My Documents becomes MYDOCU~1, while F100.TXT already
    // fits and is kept.
    EXPECT_EQ(window.entries().front(), "C:\\MYDOCU~1\\F100.TXT");
}

} // namespace
} // namespace kivora
