// The list of backup sets and its pop-up menu (Open, Restor, Del), and the
// completion message window.
#include "BackupMachine.h"
#include "backup/SetList.h"
#include "backup/msgform.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QListWidget>
#include <QMenu>
#include <QPoint>
#include <gtest/gtest.h>

#include <fstream>

namespace kivora {
namespace {

using testing::BackupMachine;
using List = std::vector<std::string>;

constexpr const char* kRoot = "C:\\BK";

// Each test starts on a fresh Japanese win98 machine pinned to 1999-01-01 10:00, whose root holds
// one set, Bk000258, coded with that same minute, 600.
class SetListTest : public ::testing::Test {
protected:
    SetListTest() : pc("win98", "ja", "1999-01-01 10:00")
    {
        BackupMachine::makeFolder(kRoot);
        BackupMachine::makeSet("C:\\BK\\Bk000258");
        // An extra file in the set; the Del test's OK row must remove the folder with this inside.
        BackupMachine::write("C:\\BK\\Bk000258\\USER.DAT", "x");
    }
    // Reads the log where the simulated shell records each open as "open <path>"; a missing log
    // gives an empty string, so a find on it fails.
    std::string openedLog()
    {
        std::ifstream in(pc.machine()->stateFolder() / "opened.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    BackupMachine pc;
};

// A folder or a file is listed alike when its name fits; Bk12 and BkPHOTOS carry no code and get
// an empty date after the two blanks, the nine-character Bk0000001 and "other" are left out, and
// the hidden set still shows. bk000259 is minute 601, 10:01.
TEST_F(SetListTest, EntriesAreNameTwoBlanksAndDateSortedWithoutCase)
{
    BackupMachine::write("C:\\BK\\bk000259", "a file matches as well");
    BackupMachine::makeFolder("C:\\BK\\BkPHOTOS");
    BackupMachine::makeFolder("C:\\BK\\Bk12");
    BackupMachine::makeFolder("C:\\BK\\Bk0000001");
    BackupMachine::makeFolder("C:\\BK\\other");
    winapi::FsoSetAttributes("C:\\BK\\Bk000258", winapi::FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(lstbackuped(kRoot),
              (List{"Bk000258  1999/01/01 10:00", "bk000259  1999/01/01 10:01", "Bk12  ", "BkPHOTOS  "}));
    // A trailing backslash on the root changes nothing.
    EXPECT_EQ(lstbackuped("C:\\BK\\"), lstbackuped(kRoot));
    EXPECT_EQ(GetBKdate("C:\\BK\\Bk000258"), "1999/01/01 10:00");
}

// The list is filled sorted, so row 0 is Bk000100, 256 minutes, 4:16; refilling from a root with
// no sets clears the old entries and leaves no row current.
TEST_F(SetListTest, FillingTheListSelectsTheOldestSet)
{
    BackupMachine::makeSet("C:\\BK\\Bk000100");
    QListWidget backuped;
    FillBackupSetList(backuped, kRoot);
    ASSERT_EQ(backuped.count(), 2);
    EXPECT_EQ(backuped.currentRow(), 0);
    EXPECT_EQ(backuped.currentItem()->text(), QString("Bk000100  1999/01/01 4:16"));

    FillBackupSetList(backuped, "C:\\WINDOWS");
    EXPECT_EQ(backuped.count(), 0);
    EXPECT_EQ(backuped.currentRow(), -1);
}

// Only the set name before the two blanks is joined to the root, and a root that ends in a
// backslash gets no second one.
TEST_F(SetListTest, OpenHandsTheSetFolderToTheShell)
{
    struct Row {
        const char* root;
        const char* entry;
        const char* opened;
    } rows[] = {
        {"C:\\BK", "Bk000258  1999/01/01 10:00", "open C:\\BK\\Bk000258"},
        {"C:\\BK\\", "Bk000258  1999/01/01 10:00", "open C:\\BK\\Bk000258"},
        {"C:\\BK", "", "open C:\\BK"}, // nothing selected: the root itself
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        // A new form per row, so no selection carries over from the row before.
        msgform form(nullptr);
        form.setSelection(row.root, row.entry, nullptr);
        form.opn->trigger();
        EXPECT_NE(openedLog().find(row.opened), std::string::npos) << openedLog();
    }
}

// Button 0 is OK and 1 Cancel; the rows run in this order because the OK row removes the fixture's
// set, which the first two rows need.
TEST_F(SetListTest, DelAsksFirstAndDeletesOnlyASelectedSet)
{
    struct Row {
        const char* what;
        int button;
        const char* entry;
        bool deleted;
        bool refreshed;
    } rows[] = {
        {"Cancel", 1, "Bk000258  1999/01/01 10:00", false, false},
        {"nothing selected", 0, "", false, false},
        {"OK", 0, "Bk000258  1999/01/01 10:00", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        bool refreshed = false;
        msgform form(nullptr);
        // The refresh callback runs only after a set was really deleted.
        form.setSelection(kRoot, row.entry, [&] { refreshed = true; });
        testing::answerNextAskBox(row.button);
        form.del->trigger();
        EXPECT_EQ(BackupMachine::exists("C:\\BK\\Bk000258"), !row.deleted);
        EXPECT_TRUE(BackupMachine::exists(kRoot));
        EXPECT_EQ(refreshed, row.refreshed);
    }
    // After the OK row the root holds no set, not even the one with USER.DAT added to it.
    EXPECT_TRUE(lstbackuped(kRoot).empty());
}

// PopupBackupSetMenu does not return while its menu is up, so a timer polling every 5 ms finds the
// visible menu named "dumy", checks it, triggers Open and closes it, which lets the call return.
TEST_F(SetListTest, PopupMenuActsOnTheGivenEntryAndRestorIsGreyed)
{
    QWidget mainWindow;
    bool checked = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(w);
            if (!menu || menu->objectName() != "dumy" || !menu->isVisible())
                continue;
            // Stopped first, so no later tick handles the same menu again.
            poll->stop();
            const auto actions = menu->actions();
            ASSERT_EQ(actions.size(), 3);
            EXPECT_EQ(actions[0]->text(), "Open");
            EXPECT_EQ(actions[1]->text(), "Restor");
            EXPECT_EQ(actions[2]->text(), "Del");
            // Restor is greyed because no restore callback is passed.
            EXPECT_FALSE(actions[1]->isEnabled());
            checked = true;
            actions[0]->trigger();
            menu->close();
        }
    });
    poll->start(5);
    PopupBackupSetMenu(&mainWindow, QPoint(10, 10), kRoot, "Bk000258  1999/01/01 10:00", nullptr);
    // The timer has no parent, so it is deleted by hand once the menu is gone.
    delete poll;
    EXPECT_TRUE(checked);
    EXPECT_NE(openedLog().find("open C:\\BK\\Bk000258"), std::string::npos);
}

// The restore window lives in another folder: it comes in as a callback,
// and without one "Restor" stays greyed.
TEST_F(SetListTest, RestorOpensTheRestoreWindowHandedIn)
{
    std::vector<std::string> opened;
    msgform form(nullptr);
    // The fourth argument is the restore window's callback, which is given the full set path.
    form.setSelection(kRoot, "Bk000258  1999/01/01 10:00", nullptr,
                      [&](const std::string& set) { opened.push_back(set); });
    ASSERT_TRUE(form.rest->isEnabled());
    form.rest->trigger();
    EXPECT_EQ(opened, List{"C:\\BK\\Bk000258"});
    // A second setSelection without a callback drops the first one's, and Restor is greyed again.
    form.setSelection(kRoot, "Bk000258  1999/01/01 10:00", nullptr);
    EXPECT_FALSE(form.rest->isEnabled());
}

TEST_F(SetListTest, CompletionMessageClosesAfterFiveSeconds)
{
    msgform form(nullptr);
    EXPECT_EQ(form.Label2->text(), QStringLiteral("バックアップが終了しました。"));
    EXPECT_EQ(form.Command1->text(), "O K");
    EXPECT_FALSE(form.Label1->isVisibleTo(&form));
    QElapsedTimer clock;
    clock.start();
    form.exec();
    EXPECT_GE(clock.elapsed(), 30); // 5000 ms at the tests' time scale of 0.01
    // The upper bound shows that the window closed by its own timer rather than hanging.
    EXPECT_LT(clock.elapsed(), 3000);
}

} // namespace
} // namespace kivora
