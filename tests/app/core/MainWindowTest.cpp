// The main window: load, labels, tools, views, language, StartUp menu,
// backup root, help and about.
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "core/InstanceLock.h"
#include "platform/Twips.h"
#include "platform/SetStartup.h"
#include "winsim/api/Files.h"
#include "winsim/io/HostCalls.h"
#include "winsim/programs/Tasks.h"

#include <QAction>
#include <QMenu>
#include "core/AdBanner.h"
#include "winsim/text/CodePage.h"
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <cerrno>
#include <filesystem>
#include <string_view>

namespace kivora {
namespace {

using MainWindowTest = testing::MainWindowFixture;

// Widgets are looked up as QWidget and menu items as QAction by object name; members of a control
// array carry their index in parentheses, as in "Fselect(3)", so each name here must match exactly
// for lookups elsewhere to work.
TEST_F(MainWindowTest, ControlsAreFoundByTheirNames)
{
    kivoraMain& w = load();
    for (const char* name : {"cmndBK", "cmndEND", "bkfol", "backuped", "Fselect(3)", "Frame1(2)", "cmdOP(7)", "Slider2",
                             "CMframe", "LabelCM", "Labelhtm", "File1", "Bkfile", "applabel", "verLabel"})
        EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : {"bi", "ed", "smpl", "dtl", "mr", "lung", "rstrct", "atopen", "AtRun", "Atclose", "about"})
        EXPECT_NE(w.findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(MainWindowTest, LoadFillsTheSystemLabels)
{
    kivoraMain& w = load();
    EXPECT_EQ(w.BootDrv->text(), QStringLiteral("C:\\"));
    EXPECT_EQ(w.WinD->text(), QStringLiteral("C:\\WINDOWS"));
    EXPECT_FALSE(w.Uname->text().isEmpty());
    EXPECT_EQ(w.applabel->text(), QStringLiteral("Kivora/3.3.9\non"));
    EXPECT_EQ(w.verLabel->text(), QStringLiteral("Windows 98\n4.10.2222"));
    // File1: every INI file of the Windows folder, hidden and system ones too.
    std::size_t inis = 0;
    for (const auto& entry : std::filesystem::directory_iterator(machine().drive('C') / "WINDOWS")) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The comparison adds 1 for an INI file and 0 for anything else.
        inis += ext == ".INI";
    }
    EXPECT_EQ(static_cast<std::size_t>(w.File1->count()), inis);
    // The lower bound keeps the test from passing with an empty folder, where both counts would be
    // zero.
    EXPECT_GE(inis, 9u);
}

TEST_F(MainWindowTest, WindowsNtShowsItsDifferences)
{
    // The machine is made before load(), whose own machine() call then reuses this NT machine
    // rather than making the default one.
    machine("nt4", "en");
    kivoraMain& w = load();
    EXPECT_FALSE(w.rstrct->isEnabled());
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Repair files"));
    EXPECT_EQ(w.Label5->toolTip(), QStringLiteral(" Only Rdisk Subset"));
    EXPECT_TRUE(w.verLabel->text().startsWith(QStringLiteral("NT4.0 Build 1381 "))) << w.verLabel->text().toStdString();
}

TEST_F(MainWindowTest, ToolItemsFollowTheirPrograms)
{
    struct Case {
        const char* removed; // a program taken off the machine, or nullptr
        bool regedit, sysedit, sfc, rstrct;
    };
    const Case cases[] = {
        {nullptr, true, true, true, true},
        {"WINDOWS/REGEDIT.EXE", false, true, true, true},
        {"WINDOWS/SYSTEM/SYSEDIT.EXE", true, false, true, true},
        {"WINDOWS/SYSTEM/SFC.EXE", true, true, false, true},
        {"WINDOWS/COMMAND/SCANREG.EXE", true, true, true, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh machine, so a program removed in an earlier case is
        // present again; the next machine() call remakes it with the defaults.
        machine_.reset();
        if (c.removed)
            std::filesystem::remove(machine().drive('C') / c.removed);
        kivoraMain& w = load();
        const char* what = c.removed ? c.removed : "all present";
        EXPECT_EQ(w.regedit->isEnabled(), c.regedit) << what;
        EXPECT_EQ(w.sysedit->isEnabled(), c.sysedit) << what;
        EXPECT_EQ(w.sfc->isEnabled(), c.sfc) << what;
        EXPECT_EQ(w.rstrct->isEnabled(), c.rstrct) << what;
        // The option buttons are checked in the More view, where button 1 follows the registry
        // editor and button 0 follows the scan tool, as the menu items do.
        w.mr_Click();
        EXPECT_EQ(w.cmdOP[1]->isEnabled(), c.regedit) << what;
        EXPECT_EQ(w.cmdOP[0]->isEnabled(), c.rstrct) << what;
        // The window is dropped before the next case replaces the machine, so no window is left
        // over from a machine that is gone.
        window_.reset();
    }
}

TEST_F(MainWindowTest, ViewChosenFromTheSavedSize)
{
    struct Case {
        const char* width;
        const char* height;
        const char* view;
    };
    // Sizes are in twips and match the view sizes set in ViewsLayOutThePages; a saved size that
    // fits no view, or none at all, gives the Detail view.
    const Case cases[] = {
        {nullptr, nullptr, "Detail"}, {"9630", "7030", "More"}, {"5540", "3130", "Simple"}, {"9060", "3130", "Detail"}};
    for (const auto& c : cases) {
        machine_.reset();
        machine();
        if (c.width) {
            setSetting("kivoraMain", "Width", c.width);
            setSetting("kivoraMain", "Height", c.height);
        }
        kivoraMain& w = load();
        const std::string view = c.view;
        EXPECT_EQ(w.Frame4->isVisible(), view == "More") << view;
        EXPECT_EQ(w.Bkfile->isVisible(), view == "More") << view;
        EXPECT_EQ(w.TabStrip1->isVisible(), view != "More") << view;
        // Banner left edges in twips per view, turned into pixels before they are compared with
        // the frame's x().
        const int bannerLeft = view == "More" ? 6600 : view == "Simple" ? 2500 : 6000;
        EXPECT_EQ(w.CMframe->x(), TwipsToPixelsX(bannerLeft)) << view;
        window_.reset();
    }
}

TEST_F(MainWindowTest, ViewsLayOutThePages)
{
    kivoraMain& w = load();
    w.mr_Click();
    // Each view sets the window to its own size: More 9630 by 7030 twips, Detail 9060 by 3130,
    // Simple 5540 by 3130.
    EXPECT_EQ(w.size(), TwipsSize(9630, 7030));
    EXPECT_EQ(w.Frame1[1]->pos(), TwipsPoint(120, 2520));
    EXPECT_EQ(w.Frame1[3]->pos(), TwipsPoint(3360, 4360));
    for (QFrame* page : w.Frame1)
        EXPECT_TRUE(page->isVisible());
    w.dtl_Click();
    EXPECT_EQ(w.size(), TwipsSize(9060, 3130));
    // In Detail all pages share one spot, 100 by 500 twips inside the tab strip, so only the front
    // page can be seen.
    for (QFrame* page : w.Frame1)
        EXPECT_EQ(page->pos(), w.TabStrip1->pos() + TwipsPoint(100, 500));
    EXPECT_FALSE(w.Frame4->isVisible());
    w.smpl_Click();
    EXPECT_EQ(w.size(), TwipsSize(5540, 3130));
    // A page tab brings its frame to the front.
    w.dtl_Click();
    w.TabStrip1->setCurrentIndex(2);
    // Because the pages overlap, whatever widget lies a little inside that shared corner shows
    // which page is on top; childAt returns the deepest widget, so a child of page 2 also counts.
    const QWidget* front = w.centralWidget()->childAt(w.Frame1[0]->pos() + QPoint(2, 2));
    EXPECT_TRUE(front == w.Frame1[2] || w.Frame1[2]->isAncestorOf(front));
}

TEST_F(MainWindowTest, LanguageSwitchesAndBack)
{
    kivoraMain& w = load();
    // With no saved language the setting is 1 and the texts are Japanese; TearDown puts it back to
    // 0 for the next test.
    ASSERT_EQ(LanguageSetting(), 1);
    EXPECT_EQ(w.lung->text(), QStringLiteral("English"));
    EXPECT_EQ(w.TabStrip1->tabText(0), QStringLiteral("ファイル選択"));
    EXPECT_EQ(w.cmdOP[6]->text(), QStringLiteral("Netscape backup")); // no Japanese text
    w.lung->trigger();
    EXPECT_EQ(LanguageSetting(), 0);
    EXPECT_EQ(w.lung->text(), QStringLiteral("日本語"));
    EXPECT_EQ(w.cmndBK->text(), QStringLiteral("BackUp"));
    EXPECT_EQ(w.cmndBK->toolTip(), QStringLiteral("BackUp"));
    EXPECT_EQ(w.Frame2->title(), QStringLiteral("ReserveCount"));
    EXPECT_EQ(w.el->title(), QStringLiteral("File"));
    EXPECT_EQ(w.Atclose->text(), QStringLiteral("AutoRun && Close"));
    EXPECT_EQ(w.cmdOP[0]->text(), QStringLiteral("RESTRUCT")); // Cmdcap follows the menu
    // English tab text is kept so that a second round trip can be checked against it: switching
    // twice more must give exactly the same text.
    const QString englishTabs = w.TabStrip1->tabText(3);
    w.lung->trigger();
    EXPECT_EQ(w.lung->text(), QStringLiteral("English"));
    EXPECT_EQ(w.cmndBK->text(), QStringLiteral("バックアップ"));
    EXPECT_EQ(w.cmdOP[0]->text(), QStringLiteral("レジストリ再構築"));
    w.lung->trigger();
    EXPECT_EQ(w.TabStrip1->tabText(3), englishTabs);
    closeWindow();
    // Closing the window saves the language under the "auto" section with the key spelled
    // "languege".
    EXPECT_EQ(setting("auto", "languege"), "0");
}

// The StartUp items switch the Run entry; one check mark at most.
TEST_F(MainWindowTest, StartupMenuToggles)
{
    struct Case {
        const char* entry; // data before the click, nullptr: no entry
        const char* item;
        const char* after;   // nullptr: no entry afterwards
        const char* checked; // the checked item afterwards, "" for none
    };
    // Each row is one state of the Run entry and one click; a checked item clicked again removes
    // the entry, another item rewrites it, and an entry naming another path, or differing in case,
    // is replaced with this program's own.
    const Case cases[] = {
        {nullptr, "AtRun", "C:\\KIVORA\\Kivora /auto", "AtRun"},
        {"C:\\KIVORA\\Kivora /auto", "AtRun", nullptr, ""},
        {"C:\\KIVORA\\Kivora /nop", "AtRun", "C:\\KIVORA\\Kivora /auto", "AtRun"},
        {"C:\\KIVORA\\Kivora /auto /close", "AtRun", nullptr, ""},
        {"C:\\KIVORA\\Kivora /auto", "Atclose", "C:\\KIVORA\\Kivora /auto /close", "Atclose"},
        {"C:\\OTHER\\Tool /auto", "AtRun", "C:\\KIVORA\\Kivora /auto", "AtRun"},
        {"C:\\KIVORA\\KIVORA /auto", "AtRun", "C:\\KIVORA\\Kivora /auto", "AtRun"},
        {nullptr, "atopen", "C:\\KIVORA\\Kivora /nop", "atopen"},
    };
    for (const auto& c : cases) {
        machine_.reset();
        machine();
        if (c.entry)
            RegSetString(winapi::HKEY_CURRENT_USER, kRunKey, "Kivora", c.entry);
        kivoraMain& w = load();
        w.findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
        const std::string after = RegGetString(winapi::HKEY_CURRENT_USER, kRunKey, "Kivora");
        // RegGetString gives "err" when the value is absent, so a removed entry is expected as
        // "err".
        EXPECT_EQ(after, c.after ? c.after : "err") << (c.entry ? c.entry : "(none)") << " + " << c.item;
        for (QAction* item : {w.atopen, w.AtRun, w.Atclose})
            EXPECT_EQ(item->isChecked(), item->objectName() == QString::fromLatin1(c.checked))
                << (c.entry ? c.entry : "(none)") << " + " << c.item << ": " << item->objectName().toStdString();
        window_.reset();
    }
}

// A Run entry that cannot be written (the user's hive cannot be replaced):
// the check marks show what the registry still holds, not what was asked.
TEST_F(MainWindowTest, StartupMarkFollowsTheRegistryWhenTheWriteFails)
{
    // Any rename onto a path ending in USER.DAT fails with EIO and every other rename goes
    // through, so only the user's hive cannot be replaced.
    struct RenameFailsForUserHive : winsim::io::HostCalls {
        int rename(const char* from, const char* to) override
        {
            if (std::string_view(to).ends_with("USER.DAT")) {
                errno = EIO;
                return -1;
            }
            return HostCalls::rename(from, to);
        }
    };
    struct Case {
        const char* entry; // nullptr: no entry
        const char* item;
        const char* checked; // "" for none
    };
    const Case cases[] = {
        {nullptr, "AtRun", ""},
        {"C:\\KIVORA\\Kivora /nop", "Atclose", "atopen"},
        {"C:\\KIVORA\\Kivora /auto", "AtRun", "AtRun"}, // the removal fails: still registered
    };
    for (const auto& c : cases) {
        machine_.reset();
        machine();
        if (c.entry)
            RegSetString(winapi::HKEY_CURRENT_USER, kRunKey, "Kivora", c.entry);
        kivoraMain& w = load();
        RenameFailsForUserHive failing;
        // The failing calls are installed only around the click, so loading and the reads below
        // use the normal host calls; the previous set is put back straight after.
        winsim::io::HostCalls* previous = winsim::io::setHostCalls(&failing);
        w.findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
        winsim::io::setHostCalls(previous);
        // The registry must still hold what it held before the click, or be absent ("err") when
        // there was no entry.
        EXPECT_EQ(RegGetString(winapi::HKEY_CURRENT_USER, kRunKey, "Kivora"), c.entry ? c.entry : "err");
        for (QAction* item : {w.atopen, w.AtRun, w.Atclose})
            EXPECT_EQ(item->isChecked(), item->objectName() == QString::fromLatin1(c.checked))
                << (c.entry ? c.entry : "(none)") << " + " << c.item << ": " << item->objectName().toStdString();
        window_.reset();
    }
}

TEST_F(MainWindowTest, RunEntryChecksItsItemAtLoad)
{
    struct Case {
        const char* entry;
        const char* checked;
    };
    // An entry that does not name this program checks none of the three items.
    const Case cases[] = {{"C:\\KIVORA\\Kivora /auto /close", "Atclose"},
                          {"C:\\KIVORA\\Kivora /auto", "AtRun"},
                          {"C:\\KIVORA\\Kivora /nop", "atopen"},
                          {"C:\\OTHER\\tool", ""}};
    for (const auto& c : cases) {
        machine_.reset();
        machine();
        RegSetString(winapi::HKEY_CURRENT_USER, kRunKey, "Kivora", c.entry);
        kivoraMain& w = load();
        for (QAction* item : {w.atopen, w.AtRun, w.Atclose})
            EXPECT_EQ(item->isChecked(), item->objectName() == QString::fromLatin1(c.checked)) << c.entry;
        window_.reset();
    }
}

TEST_F(MainWindowTest, AllIniTicksWinSysIniButNotBack)
{
    kivoraMain& w = load();
    // Fselect[0] is cleared first, so a tick seen after the click can only come from Fselect[1]
    // being turned on; turning Fselect[1] off again leaves it ticked.
    w.Fselect[0]->setChecked(false);
    w.Fselect[1]->click();
    EXPECT_TRUE(w.Fselect[0]->isChecked());
    w.Fselect[1]->click();
    EXPECT_FALSE(w.Fselect[1]->isChecked());
    EXPECT_TRUE(w.Fselect[0]->isChecked());
    // The backup list follows the choices, and Fcount its size.
    EXPECT_EQ(w.Fcount->text(), QString::number(w.Bkfile->count()));
}

TEST_F(MainWindowTest, BackupRootChosenWithTheFolderChooser)
{
    testing::ScriptedDialogs dialogs;
    // The scripted chooser answers in order: the first call picks C:\WINDOWS, the second is
    // cancelled (nullopt).
    dialogs.folders = {std::string("C:\\WINDOWS"), std::nullopt};
    kivoraMain& w = load();
    QTest::mouseClick(w.bkfol, Qt::LeftButton);
    EXPECT_EQ(w.bkfol->text(), QStringLiteral("C:\\WINDOWS"));
    // The chosen folder also becomes the Path property of Dir1.
    EXPECT_EQ(w.Dir1->property("Path").toString(), QStringLiteral("C:\\WINDOWS"));
    // The caption next to the folder opens the same chooser; a cancel must leave the chosen root
    // as it was.
    QTest::mouseClick(w.bkfollabel, Qt::LeftButton); // cancelled
    EXPECT_EQ(w.bkfol->text(), QStringLiteral("C:\\WINDOWS"));
    ASSERT_EQ(dialogs.folderTitles.size(), 2u);
    EXPECT_EQ(dialogs.folderTitles[0], QStringLiteral("Select BuckUp Directory"));
}

TEST_F(MainWindowTest, LongBackupRootPansAcrossTheClipBox)
{
    const std::string longPath = "C:\\A VERY LONG FOLDER NAME FOR BACKUPS\\AND ANOTHER LONG ONE BELOW IT";
    std::filesystem::create_directories(machine().drive('C') / "A VERY LONG FOLDER NAME FOR BACKUPS" /
                                        "AND ANOTHER LONG ONE BELOW IT");
    setSetting("path", "path", longPath);
    kivoraMain& w = load();
    ASSERT_GT(w.bkfol->width(), w.Picture1->width());
    // The scroll bar has five steps, and each moves the folder text further left.
    EXPECT_EQ(w.HScroll1->maximum(), 5);
    w.HScroll1->setValue(5);
    // At the last step the end of the path (plus a margin) is in the box.
    EXPECT_EQ(w.Picture2->x(), -(w.bkfol->width() + TwipsToPixelsX(1000) - w.Picture1->width()));
    w.HScroll1->setValue(0);
    EXPECT_EQ(w.Picture2->x(), 0);

    // A fresh machine has no saved long root, so the path fits and no scroll value moves the text.
    machine_.reset();
    kivoraMain& shortRoot = load();
    shortRoot.HScroll1->setValue(3);
    EXPECT_EQ(shortRoot.Picture2->x(), 0);
}

TEST_F(MainWindowTest, HelpOpensTheFirstHelpFileThatExists)
{
    struct Case {
        std::vector<const char*> removed;
        const char* opened; // nullptr: nothing
    };
    // Help files are tried in this order: help.htm, then help.txt, then readme.txt; each row
    // removes the ones before.
    const Case cases[] = {{{}, "C:\\KIVORA\\help.htm"},
                          {{"help.htm"}, "C:\\KIVORA\\help.txt"},
                          {{"help.htm", "help.txt"}, "C:\\KIVORA\\readme.txt"},
                          {{"help.htm", "help.txt", "readme.txt"}, nullptr}};
    for (const auto& c : cases) {
        machine_.reset();
        for (const char* name : c.removed)
            std::filesystem::remove(machine().drive('C') / "KIVORA" / name);
        kivoraMain& w = load();
        w.help->trigger();
        // opened.log in the machine's state folder records each file opened as "open " plus its
        // path, and stays empty when nothing is opened.
        const std::string log = stateRecord("opened.log");
        if (c.opened)
            EXPECT_NE(log.find(std::string("open ") + c.opened), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        window_.reset();
    }
}

TEST_F(MainWindowTest, AboutStartsTheAboutProgramWithNameVersionAndDescription)
{
    kivoraMain& w = load();
    w.about->trigger();
    const auto tasks = winsim::runningTasks(*machine());
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].kind, "about");
    // The expected command line is name, version and description joined by "/", converted by
    // fromUtf8 for code page 932, the form in which the task receives it.
    const std::string expected = winsim::text::fromUtf8(
        "Kivora/3.3.9/レジストリのバックアップをとります。 ＷＩＮＩＮＩ、ＳＹＳＴＥＭＩＮＩ、その他オプションがあります。",
        932);
    EXPECT_EQ(tasks[0].commandLine, expected);
}

TEST_F(MainWindowTest, AboutProgramMissingShowsNothing)
{
    // With about1.exe gone, triggering About starts no task, and the main window must stay open.
    std::filesystem::remove(machine().drive('C') / "KIVORA" / "about1.exe");
    kivoraMain& w = load();
    w.about->trigger();
    EXPECT_TRUE(winsim::runningTasks(*machine()).empty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowTest, TheMailOptionButtonsAreAlwaysEnabled)
{
    kivoraMain& w = load();
    w.mr_Click(); // the other option buttons follow the menu; these open their windows
    // Buttons 6 and 7 must be enabled even though the menu state decides the others.
    for (int i : {6, 7})
        EXPECT_TRUE(w.cmdOP[i]->isEnabled()) << i;
}

TEST_F(MainWindowTest, SecondCopyEndsBeforeShowingOrWritingAnything)
{
    machine();
    // Holding the lock here makes the test act as a first copy already running, so the load below
    // is a second copy.
    auto firstCopy = InstanceLock::acquire();
    ASSERT_NE(firstCopy, nullptr);
    // The "/auto /close" switches would otherwise start the automatic run; this checks that the
    // second copy ends before that can happen.
    kivoraMain& w = load("/auto /close");
    EXPECT_EQ(outcome_, kivoraMain::LoadOutcome::End);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.autotimer.isActive());
    // The window is destroyed before the settings are read, so anything written while it is torn
    // down would also show up in the check below.
    window_.reset();
    EXPECT_EQ(settingsText(), "");
    // Once the lock is released, a new load is the only copy again and its window is shown.
    firstCopy.reset();
    load();
    EXPECT_EQ(outcome_, kivoraMain::LoadOutcome::Show);
}

} // namespace
} // namespace kivora
