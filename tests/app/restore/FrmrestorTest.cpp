// The restore window on a set folder: its list, the batch it writes for
// real-mode DOS, and the changes to AUTOEXEC.BAT that make the next start
// run it once, with every step checked.
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "dialogs/StandardDialogs.h"
#include "platform/QtText.h"
#include "platform/syspara.h"
#include "restore/Frmrestor.h"
#include "winsim/api/Files.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>

namespace kivora {
namespace {

using testing::AskBoxAnswerer;
using testing::ScriptedDialogs;

const std::string kSet = "C:\\My Backups\\Bk000258";
const std::string kOriginalAutoexec = "@ECHO OFF\r\nPATH C:\\WINDOWS;C:\\WINDOWS\\COMMAND\r\n";

std::string read(const std::string& path) { return winapi::ReadTextFile(path).value_or("<missing>"); }
void write(const std::string& path, const std::string& text) { winapi::WriteTextFile(path, text); }

class FrmrestorTest : public testing::MainWindowFixture {
protected:
    QWidget owner;
    void SetUp() override
    {
        machine("win98", "en");
        SetCurrentIniFile(testing::kSettingsFile);
        winapi::CreateDirectoryA("C:\\My Backups", nullptr);
        winapi::CreateDirectoryA(kSet.c_str(), nullptr);
        write(kSet + "\\990101.txt", "** Kivora BackUp Files **\r\nC:\\WINDOWS\\USER.DAT\r\nC:\\AUTOEXEC.BAT\r\n"
                                     "C:\\My Documents\\my notes.txt\r\n** end **\r\n");
        write(kSet + "\\USER.DAT", "saved hive");
        write(kSet + "\\AUTOEXEC.BAT", "saved autoexec\r\n");
        write(kSet + "\\my notes.txt", "saved notes");
        write("C:\\My Documents\\my notes.txt", "live notes");
        write("C:\\AUTOEXEC.BAT", kOriginalAutoexec);
    }
    // The window on the set with the entries of `ticked` checked, OK clicked.
    void restore(const std::vector<std::string>& ticked, const std::string& set = kSet)
    {
        Frmrestor window(&owner);
        window.setProperty("Tag", ToQt(set));
        window.listset();
        for (int i = 0; i < window.restorList->count(); ++i) {
            auto* item = window.restorList->item(i);
            const bool tick = std::find(ticked.begin(), ticked.end(), FromQt(item->text())) != ticked.end();
            item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        }
        window.Command1->click();
    }
    std::string autoexecWith(const std::string& set) const
    {
        return kOriginalAutoexec + "REM ------Kivora Restor command ------\r\n" + GetShortPath(set + "\\autorest.bat") +
               "\r\n";
    }
};

TEST_F(FrmrestorTest, ListsTheCatalogueWithoutItsHeaders)
{
    Frmrestor window(&owner);
    window.setProperty("Tag", ToQt(kSet));
    window.listset();
    EXPECT_EQ(window.bkdlabel->text(), ToQt(kSet));
    ASSERT_EQ(window.restorList->count(), 3);
    EXPECT_EQ(window.restorList->item(0)->text(), QStringLiteral("C:\\WINDOWS\\USER.DAT"));
    EXPECT_EQ(window.restorList->item(2)->text(), QStringLiteral("C:\\My Documents\\my notes.txt"));
    EXPECT_EQ(window.restorList->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Restor"));
}

// Every path in the batch is a short form: real-mode DOS has no long names
// and a blank ends a word. Restored files get their R/H/S back.
TEST_F(FrmrestorTest, OkWritesAShortFormBatchAndHandsAutoexecOver)
{
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {IDNO};
    restore({"C:\\WINDOWS\\USER.DAT", "C:\\My Documents\\my notes.txt"});

    const std::string set = GetShortPath(kSet);
    const std::string notes = GetShortPath("C:\\My Documents\\my notes.txt");
    ASSERT_EQ(set, "C:\\MYBACK~1\\BK000258");
    EXPECT_EQ(read(kSet + "\\autorest.bat"), "CD " + set +
                                                 "\r\n"
                                                 "C:\r\n"
                                                 "attrib -r -s -h " +
                                                 set +
                                                 "\\USER.DAT\r\n"
                                                 "attrib -r -s -h C:\\WINDOWS\\USER.DAT\r\n"
                                                 "copy " +
                                                 set +
                                                 "\\USER.DAT C:\\WINDOWS\\USER.DAT /Y /V\r\n"
                                                 "attrib +r +h +s C:\\WINDOWS\\USER.DAT\r\n"
                                                 "attrib -r -s -h " +
                                                 GetShortPath(kSet + "\\my notes.txt") +
                                                 "\r\n"
                                                 "attrib -r -s -h " +
                                                 notes +
                                                 "\r\n"
                                                 "copy " +
                                                 GetShortPath(kSet + "\\my notes.txt") + " " + notes +
                                                 " /Y /V\r\n"
                                                 "attrib -r -s -h C:\\autoexec.bat\r\n"
                                                 "Del C:\\autoexec.bat\r\n"
                                                 "rename C:\\autoexec.rst autoexec.bat\r\n");
    EXPECT_EQ(read("C:\\autoexec.rst"), kOriginalAutoexec);
    EXPECT_EQ(read("C:\\AUTOEXEC.BAT"), autoexecWith(kSet));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Restor selected files\r\nNEXT BOOT\r\nREBOOT NOW?"));
    EXPECT_EQ(dialogs.messageButtons[0], MB_YESNO);
    EXPECT_EQ(dialogs.messageTitles[0], QStringLiteral("Kivora"));
    EXPECT_EQ(stateRecord("restart.log").find("ExitWindowsEx"), std::string::npos);

    dialogs.messageAnswers = {IDYES};
    restore({"C:\\AUTOEXEC.BAT"});
    EXPECT_NE(stateRecord("restart.log").find("ExitWindowsEx restart"), std::string::npos);
}

// A second OK before the restart replaces the pending restore: the saved
// AUTOEXEC.BAT stays the user's own and the hand-over line is not stacked.
TEST_F(FrmrestorTest, ASecondRestoreReplacesThePendingOne)
{
    const std::string other = "C:\\My Backups\\Bk000300";
    winapi::CreateDirectoryA(other.c_str(), nullptr);
    write(other + "\\990102.txt", "C:\\AUTOEXEC.BAT\r\n");
    write(other + "\\AUTOEXEC.BAT", "other\r\n");
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {IDNO, IDNO};
    restore({"C:\\WINDOWS\\USER.DAT"});
    restore({"C:\\AUTOEXEC.BAT"}, other);
    EXPECT_EQ(read("C:\\autoexec.rst"), kOriginalAutoexec);
    EXPECT_EQ(read("C:\\AUTOEXEC.BAT"), autoexecWith(other));
    // AUTOEXEC.BAT itself goes back as the file the batch's last lines rename.
    EXPECT_NE(read(other + "\\autorest.bat").find(GetShortPath(other) + "\\AUTOEXEC.BAT C:\\autoexec.rst /Y /V\r\n"),
              std::string::npos);
}

// What OK does when it cannot do everything: it says so and never leaves a
// half-prepared start behind.
TEST_F(FrmrestorTest, ProblemsAreToldAndLeaveAutoexecAlone)
{
    struct Row {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> ticked;
        const char* told; // part of the program's message
        bool prepared;    // AUTOEXEC.BAT hands over to the batch
    };
    const std::vector<Row> rows = {
        {"nothing ticked", [] {}, {}, " NoFile Selected", false},
        {"batch cannot be written",
         [] {
             write(kSet + "\\autorest.bat", "old");
             winapi::SetFileAttributesA((kSet + "\\autorest.bat").c_str(), winapi::FILE_ATTRIBUTE_READONLY);
         },
         {"C:\\AUTOEXEC.BAT"},
         "The restore was not prepared",
         false},
        {"gone, long name",
         [] { winapi::DeleteFileA("C:\\My Documents\\my notes.txt"); },
         {"C:\\My Documents\\my notes.txt"},
         "cannot be restored from DOS",
         false},
        {"gone, long name beside a good one",
         [] { winapi::DeleteFileA("C:\\My Documents\\my notes.txt"); },
         {"C:\\AUTOEXEC.BAT", "C:\\My Documents\\my notes.txt"},
         "my notes.txt",
         true},
    };
    for (const auto& row : rows) {
        machine_.reset();
        SetUp();
        row.prepare();
        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {IDNO};
        AskBoxAnswerer answerer({0, 0});
        restore(row.ticked);
        ASSERT_GE(answerer.seen().size(), 1u) << row.name;
        EXPECT_TRUE(answerer.seen()[0].comment.contains(QString::fromUtf8(row.told)))
            << row.name << ": " << answerer.seen()[0].comment.toStdString();
        EXPECT_EQ(read("C:\\AUTOEXEC.BAT"), row.prepared ? autoexecWith(kSet) : kOriginalAutoexec) << row.name;
        EXPECT_EQ(winapi::FileExists("C:\\autoexec.rst"), row.prepared) << row.name;
        EXPECT_EQ(dialogs.messages.size(), row.prepared ? 1u : 0u) << row.name;
    }
}

// A file gone from its place comes back into its folder when DOS can name
// it; the user's last line is ended before the hand-over lines.
TEST_F(FrmrestorTest, GoneFileWithAShortNameAndAnUnendedLastLine)
{
    write(kSet + "\\990101.txt", "C:\\My Documents\\NOTE.TXT\r\n");
    write(kSet + "\\NOTE.TXT", "saved");
    write("C:\\AUTOEXEC.BAT", "ECHO last");
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {IDNO};
    restore({"C:\\My Documents\\NOTE.TXT"});
    const std::string batch = read(kSet + "\\autorest.bat");
    EXPECT_NE(batch.find("copy C:\\MYBACK~1\\BK000258\\NOTE.TXT C:\\MYDOCU~1\\NOTE.TXT /Y /V\r\n"), std::string::npos)
        << batch;
    EXPECT_EQ(batch.find("attrib -r -s -h C:\\MYDOCU~1\\NOTE.TXT"), std::string::npos); // nothing there to clear
    EXPECT_EQ(read("C:\\AUTOEXEC.BAT").rfind("ECHO last\r\nREM ------Kivora Restor command ------\r\n", 0), 0u);
}

// A packed set not unpacked yet: the archive runs first; a long-named copy
// has no short form before unpacking and is left out.
TEST_F(FrmrestorTest, PackedSetUnpacksFirst)
{
    winapi::DeleteFileA((kSet + "\\USER.DAT").c_str());
    winapi::DeleteFileA((kSet + "\\AUTOEXEC.BAT").c_str());
    winapi::DeleteFileA((kSet + "\\my notes.txt").c_str());
    write(kSet + "\\Kivorasfx.exe", "archive");
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {IDNO};
    AskBoxAnswerer answerer({0});
    restore({"C:\\WINDOWS\\USER.DAT", "C:\\My Documents\\my notes.txt"});
    const std::string batch = read(kSet + "\\autorest.bat");
    EXPECT_EQ(batch.rfind("CD C:\\MYBACK~1\\BK000258\r\nC:\r\n" + GetShortPath(kSet + "\\Kivorasfx.exe") +
                              "\r\nattrib -r -s -h C:\\MYBACK~1\\BK000258\\USER.DAT\r\n",
                          0),
              0u)
        << batch;
    EXPECT_EQ(batch.find("MYNOTE"), std::string::npos);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_TRUE(answerer.seen()[0].comment.contains(QStringLiteral("my notes.txt")));
}

} // namespace
} // namespace kivora

namespace kivora {
namespace {

// "Restor" in the pop-up menu of the main window's list of sets opens the
// window on the selected set.
TEST_F(FrmrestorTest, OpensFromTheListOfSets)
{
    winapi::CreateDirectoryA("C:\\KIVORA\\Bk000258", nullptr);
    write("C:\\KIVORA\\Bk000258\\990101.txt", "** header **\r\nC:\\AUTOEXEC.BAT\r\n");
    kivoraMain& w = load();
    ASSERT_GE(w.backuped->count(), 1);
    w.backuped->setCurrentRow(0);
    w.backuped->item(0)->setSelected(true);
    QString shownSet;
    int shownFiles = -1;
    // Two timers: the window opens inside the menu timer's own slot, where
    // that timer does not fire again.
    QTimer menuPoll, windowPoll;
    QObject::connect(&menuPoll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->objectName() == "dumy" && menu->isVisible()) {
                menuPoll.stop();
                menu->actions()[1]->trigger();
                menu->close();
            }
    });
    QObject::connect(&windowPoll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* restore = qobject_cast<Frmrestor*>(top); restore && restore->isVisible()) {
                windowPoll.stop();
                shownSet = restore->bkdlabel->text();
                shownFiles = restore->restorList->count();
                restore->Command2->click();
            }
    });
    menuPoll.start(5);
    windowPoll.start(5);
    QTest::mousePress(w.backuped->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(shownSet, QStringLiteral("C:\\KIVORA\\Bk000258"));
    EXPECT_EQ(shownFiles, 1);
}

} // namespace
} // namespace kivora
