// The windows the main window opens from its menus, option buttons and the
// "Private files" box: the information window, the tuning window and the
// private-file list, each modal over the main window.
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "dialogs/frmFileselect.h"
#include "dialogs/inform.h"
#include "platform/QtText.h"
#include "tuning/tunix.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>

namespace kivora {
namespace {

class ToolWindowsTest : public testing::MainWindowFixture {};

TEST_F(ToolWindowsTest, InformationWindowFromTheMenuAndTheOptionButton)
{
    kivoraMain& w = load();
    w.mr_Click();
    EXPECT_TRUE(w.info->isEnabled());
    EXPECT_TRUE(w.cmdOP[5]->isEnabled());
    QStringList firstRows;
    testing::WindowAnswerer answerer(QStringLiteral("inform"), [&](QWidget* window) {
        auto* information = static_cast<inform*>(window);
        EXPECT_EQ(information->parentWidget(), &w);
        EXPECT_TRUE(information->isModal());
        firstRows << information->Label1[0]->text() + u'=' + information->Label2[0]->text();
        information->Command1->click();
    });
    w.info->trigger();
    w.cmndBK->click(); // a backup, then the row shows its time
    w.cmdOP[5]->click();
    ASSERT_EQ(firstRows.size(), 2);
    // Japanese is the setting a new machine starts with.
    EXPECT_EQ(firstRows[0], QStringLiteral("最終バックアップ=no ent"));
    EXPECT_EQ(firstRows[1], QStringLiteral("最終バックアップ=") + ToQt(setting("backup", "last")));
    EXPECT_NE(setting("backup", "last"), "no ent");
}

TEST_F(ToolWindowsTest, TuningWindowFromToolOption)
{
    kivoraMain& w = load();
    w.mr_Click();
    EXPECT_TRUE(w.OP->isEnabled());
    int opened = 0;
    testing::WindowAnswerer answerer(QStringLiteral("tunix"), [&](QWidget* window) {
        auto* tuning = static_cast<tunix*>(window);
        ++opened;
        EXPECT_EQ(tuning->parentWidget(), &w);
        // The about program and every tool of the Other tab are there.
        EXPECT_TRUE(tuning->Command1->isEnabled());
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(tuning->OtherOP[i]->isEnabled()) << i;
        tuning->TabStrip1->setCurrentIndex(3);
        tuning->Command2->click();
    });
    w.OP->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(setting("tunix", "open"), "ic");
    EXPECT_TRUE(w.cmdOP[4]->isEnabled());
}

TEST_F(ToolWindowsTest, PrivateFilesTickedOpensTheListAndTheNextBackupTakesIt)
{
    setenv("WINSIM_NOW", "2024-05-01 10:00", 1);
    // A file on a drive that is away for now: its entry must survive.
    setSetting("prvfiles", "count", "1");
    setSetting("prvfiles", "0", "D:\\AWAY.DAT");
    testing::ScriptedDialogs dialogs;
    dialogs.openAnswers.push_back(std::vector<std::string>{"C:\\WINDOWS\\CONTROL.INI", "C:\\IO.SYS", "C:\\MSDOS.SYS"});
    kivoraMain& w = load();
    int opened = 0;
    testing::WindowAnswerer answerer(QStringLiteral("frmFileselect"), [&](QWidget* window) {
        auto* list = static_cast<frmFileselect*>(window);
        ++opened;
        EXPECT_EQ(list->parentWidget(), &w);
        EXPECT_TRUE(list->isModal());
        if (opened == 1) {
            list->Command1->click();         // three files in one answer
            list->prvlist->setCurrentRow(1); // C:\MSDOS.SYS, after C:\IO.SYS
            list->Command2->click();
        }
        list->Command3->click();
    });
    w.Fselect[3]->click(); // ticked: the list opens
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(setting("prvfiles", "count"), "3");
    EXPECT_EQ(setting("prvfiles", "0"), "C:\\IO.SYS");
    EXPECT_EQ(setting("prvfiles", "1"), "C:\\WINDOWS\\CONTROL.INI");
    EXPECT_EQ(setting("prvfiles", "2"), "D:\\AWAY.DAT");
    // The backup list shows them at once.
    EXPECT_EQ(w.Bkfile->findItems(QStringLiteral("C:\\IO.SYS"), Qt::MatchExactly).size(), 1);
    w.Fselect[3]->click(); // unticked: nothing opens
    EXPECT_EQ(opened, 1);
    w.Fselect[3]->click();
    EXPECT_EQ(opened, 2);
    w.cmndBK->click();
    const auto set = machine().drive('C') / "KIVORA" / "BkCB4CD8";
    EXPECT_TRUE(std::filesystem::exists(set / "IO.SYS"));
    EXPECT_TRUE(std::filesystem::exists(set / "CONTROL.INI"));
    EXPECT_FALSE(std::filesystem::exists(set / "MSDOS.SYS"));
    EXPECT_EQ(setting("prvfiles", "2"), "D:\\AWAY.DAT");
    unsetenv("WINSIM_NOW");
}

TEST_F(ToolWindowsTest, PrivateFilesTickedWhileTheSettingsLoadOpensNothing)
{
    setSetting("option", "3", "1");
    int opened = 0;
    testing::WindowAnswerer answerer(QStringLiteral("frmFileselect"), [&](QWidget* window) {
        ++opened;
        static_cast<QDialog*>(window)->accept();
    });
    kivoraMain& w = load();
    EXPECT_TRUE(w.Fselect[3]->isChecked());
    EXPECT_EQ(opened, 0);
}

} // namespace
} // namespace kivora
