// The snapshot window on a fresh machine: opened from the main window's
// option button with the delivered function file, saving through the real
// registry editor, its messages, and the settings file left alone while it
// is open, even when the main window's timers run meanwhile.
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "platform/StateLog.h"
#include "platform/TaskDesk.h"
#include "platform/Timing.h"
#include "snapshots/SaveSetting.h"
#include "tuning/tunix.h"
#include "winsim/api/Files.h"
#include "winsim/programs/Tasks.h"
#include "winsim/text/CodePage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace kivora {
namespace {

// While the snapshot window is open this delivered file is the current ini file; closing the
// window puts the settings file back.
const std::string kFunctionFile = "C:\\KIVORA\\funcdate.ssd";

class SaveSettingTest : public testing::MainWindowFixture {
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        // No current ini file is left over for the next test.
        SetCurrentIniFile("");
    }

    // Opens the window with the option button and runs `use` on it once it
    // is up; the window is closed afterwards unless `use` closed it.
    void withWindowFromTheMainWindow(kivoraMain& w, const std::function<void(SaveSetting&)>& use)
    {
        // The answerer acts on the window named "SaveSetting" when it appears, checks that the
        // main window owns it and that it is modal, then closes it after `use`.
        testing::WindowAnswerer answerer(QStringLiteral("SaveSetting"), [&](QWidget* window) {
            auto* saveSetting = static_cast<SaveSetting*>(window);
            EXPECT_EQ(saveSetting->parentWidget(), &w);
            EXPECT_TRUE(saveSetting->isModal());
            use(*saveSetting);
            saveSetting->close();
        });
        ASSERT_TRUE(w.cmdOP[4]->isEnabled());
        w.cmdOP[4]->click();
        // The option button opens the window modally, so by the time click returns the answerer
        // must have run exactly once.
        EXPECT_EQ(answerer.seen(), 1);
    }
    // Returns a state record the machine writes, such as beeps.log or opened.log; these tests read
    // an empty record as nothing having happened.
    std::string log(const std::string& file) { return stateRecord(file); }
    std::string winPathText(const std::string& path) { return winapi::ReadTextFile(path).value_or("<missing>"); }
};

TEST_F(SaveSettingTest, OpensOnTheDeliveredFunctionsAndPutsTheSettingsFileBack)
{
    kivoraMain& w = load();
    const std::string before = winPathText(kFunctionFile);
    withWindowFromTheMainWindow(w, [&](SaveSetting& s) {
        EXPECT_EQ(CurrentIniFile(), kFunctionFile);
        ASSERT_GE(s.SettingList->count(), 5);
        EXPECT_EQ(s.SettingList->currentText(), QStringLiteral("Desktop"));
        EXPECT_EQ(s.Sfilename->text(), QStringLiteral("Desktop.reg"));
        EXPECT_EQ(s.sdirctory->text(), QStringLiteral("C:\\KIVORA"));
        EXPECT_TRUE(s.od->isChecked());
        EXPECT_TRUE(s.msbp->isChecked());
        EXPECT_FALSE(s.sdialog->isChecked());
        // Picking another entry overwrites a typed name: choosing index 2 sets the name to that
        // entry's text plus ".reg".
        s.Sfilename->setText(QStringLiteral("typed.reg"));
        s.SettingList->setCurrentIndex(2);
        EXPECT_EQ(s.Sfilename->text(), s.SettingList->currentText() + QStringLiteral(".reg"));
    });
    // After the window closes the settings file is current again, and the function file has not
    // been rewritten.
    EXPECT_EQ(CurrentIniFile(), testing::kSettingsFile);
    EXPECT_EQ(winPathText(kFunctionFile), before);
}

TEST_F(SaveSettingTest, OkSavesBeepsAndOpensTheFolder)
{
    kivoraMain& w = load();
    withWindowFromTheMainWindow(w, [&](SaveSetting& s) {
        // "Desktop": the desktop key, exported, and the background colour.
        s.sdirctory->setText(QStringLiteral("C:\\My Documents"));
        s.Command1->click();
        EXPECT_EQ(s.sdirctory->text(), QStringLiteral("C:\\My Documents"));
        EXPECT_EQ(s.Sfilename->text(), QStringLiteral("Desktop.reg"));
    });
    const std::string text = winPathText("C:\\My Documents\\Desktop.reg");
    // The export starts with the REGEDIT4 header and holds the desktop key and the Colors
    // background value.
    EXPECT_EQ(text.rfind("REGEDIT4\r\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Control Panel\\desktop]\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n\"Background\"=\"0 128 128\""),
              std::string::npos)
        << text;
    // Only the finished .reg file is left in the folder.
    EXPECT_EQ(winapi::FindFiles("C:\\My Documents\\*.*", 0).size(), 1u);
    EXPECT_NE(log("beeps.log"), "");
    EXPECT_NE(log("opened.log").find("open C:\\My Documents"), std::string::npos) << log("opened.log");
}

TEST_F(SaveSettingTest, AFailedSaveSaysWhatWasNotSavedAndKeepsTheFolder)
{
    // The machine is built before the main window loads so the broken function file is in place
    // when the window reads it.
    machine();
    ASSERT_TRUE(winapi::WriteTextFile(kFunctionFile, "[main]\r\napp=x\r\n[Functions]\r\nnum=1\r\n1=Broken\r\n"
                                                     "[Broken]\r\nnum=1\r\n1=HKEY_CURRENT_USER\\No Such Key\r\n"));
    kivoraMain& w = load();
    testing::ScriptedDialogs dialogs;
    withWindowFromTheMainWindow(w, [&](SaveSetting& s) {
        s.sdirctory->setText(QStringLiteral("C:\\New Folder"));
        s.Command1->click();
        // The folder is created before saving, so it remains even though nothing was saved, and
        // the file name box is emptied.
        EXPECT_TRUE(winapi::FileExists("C:\\New Folder")); // made for the snapshot
        EXPECT_EQ(s.sdirctory->text(), QStringLiteral("C:\\New Folder"));
        EXPECT_EQ(s.Sfilename->text(), QString());
    });
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Nothing was saved:")))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("No Such Key")));
    // A failed save neither beeps nor opens the folder, and writes no .reg file.
    EXPECT_EQ(log("beeps.log"), "");
    EXPECT_EQ(log("opened.log"), "");
    EXPECT_FALSE(winapi::FileExists("C:\\New Folder\\Broken.reg"));
}

TEST_F(SaveSettingTest, OpensFromTheTuningWindowsOtherTabOwnedByIt)
{
    kivoraMain& w = load();
    QWidget* owner = nullptr;
    testing::WindowAnswerer tuning(QStringLiteral("tunix"), [&](QWidget* window) {
        auto* t = static_cast<tunix*>(window);
        // Tab 4 of the tuning window, its OtherOP[2] choice and Command2 open the snapshot window
        // with the tuning window as owner.
        t->TabStrip1->setCurrentIndex(4);
        t->OtherOP[2]->click();
        t->Command2->click();
    });
    testing::WindowAnswerer snapshots(QStringLiteral("SaveSetting"), [&](QWidget* window) {
        owner = window->parentWidget();
        EXPECT_EQ(CurrentIniFile(), kFunctionFile);
        window->close();
    });
    w.OP->trigger();
    ASSERT_EQ(snapshots.seen(), 1);
    EXPECT_EQ(owner ? owner->objectName() : QString(), QStringLiteral("tunix"));
    // The tuning window, not the snapshot window, wrote its tab.
    EXPECT_EQ(setting("tunix", "open"), "oo");
    EXPECT_EQ(CurrentIniFile(), testing::kSettingsFile);
}

TEST_F(SaveSettingTest, FileOpenRefusesAFileWithoutAppAndKeepsTheList)
{
    machine();
    ASSERT_TRUE(winapi::WriteTextFile("C:\\KIVORA\\noapp.ssd", "[Functions]\r\nnum=1\r\n1=Theirs\r\n"));
    ASSERT_TRUE(winapi::WriteTextFile("C:\\KIVORA\\mine.ssd",
                                      "[main]\r\napp=\r\n[Functions]\r\nnum=2\r\n1=Mine\r\n2=Also\r\n"));
    testing::ScriptedDialogs dialogs;
    // Three file-open answers: a file with no app entry, a file with an app entry, then Cancel.
    dialogs.openAnswers = {std::vector<std::string>{"C:\\KIVORA\\noapp.ssd"},
                           std::vector<std::string>{"C:\\KIVORA\\mine.ssd"}, std::nullopt};
    kivoraMain& w = load();
    withWindowFromTheMainWindow(w, [&](SaveSetting& s) {
        const int delivered = s.SettingList->count();
        s.opn->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // A file with no [main] app entry is refused with a message, and both the list and the
        // current ini file stay as they were.
        EXPECT_EQ(dialogs.messages[0], QStringLiteral("Not unsupport file"));
        EXPECT_EQ(s.SettingList->count(), delivered);
        EXPECT_EQ(CurrentIniFile(), kFunctionFile);

        // A present but empty app entry is accepted: the list is reloaded from that file and it
        // becomes the current ini file.
        s.opn->trigger(); // "app" present, even empty
        EXPECT_EQ(s.SettingList->count(), 2);
        EXPECT_EQ(s.Sfilename->text(), QStringLiteral("Mine.reg"));
        EXPECT_EQ(CurrentIniFile(), "C:\\KIVORA\\mine.ssd");

        s.opn->trigger(); // Cancel
        EXPECT_EQ(s.SettingList->count(), 2);
        EXPECT_EQ(CurrentIniFile(), "C:\\KIVORA\\mine.ssd");
    });
    ASSERT_EQ(dialogs.openRequests.size(), 3u);
    // The open dialog filters on *.ssd and starts in C:\KIVORA.
    EXPECT_EQ(dialogs.openRequests[0].filter, QStringLiteral("*.ssd|*.ssd"));
    EXPECT_EQ(dialogs.openRequests[0].initialFolder, "C:\\KIVORA");
    EXPECT_EQ(CurrentIniFile(), testing::kSettingsFile);
}

TEST_F(SaveSettingTest, ShowDialogSavesWhereTheUserChoseAndCancelSavesNothing)
{
    machine();
    ASSERT_TRUE(winapi::CreateDirectoryA("C:\\Snap", nullptr));
    testing::ScriptedDialogs dialogs;
    // The first save asks the dialog and gets a path; the second gets Cancel.
    dialogs.saveAnswers = {std::string("C:\\Snap\\Chosen.reg"), std::nullopt};
    kivoraMain& w = load();
    withWindowFromTheMainWindow(w, [&](SaveSetting& s) {
        s.sdirctory->setText(QStringLiteral("C:\\My Documents"));
        s.sdialog->setChecked(true);
        s.Command1->click();
        // The chosen path is split into the file name and the folder boxes.
        EXPECT_EQ(s.Sfilename->text(), QStringLiteral("Chosen.reg"));
        EXPECT_EQ(s.sdirctory->text(), QStringLiteral("C:\\Snap"));
        s.Command1->click(); // Cancel: the folder keeps the backslash it got, nothing else happens
        EXPECT_EQ(s.sdirctory->text(), QStringLiteral("C:\\Snap\\"));
    });
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    // The dialog opens in the folder box's folder with a backslash appended and offers the entry's
    // default name.
    EXPECT_EQ(dialogs.saveRequests[0].initialFolder, "C:\\My Documents\\");
    EXPECT_EQ(dialogs.saveRequests[0].fileName, "Desktop.reg");
    EXPECT_EQ(dialogs.saveRequests[0].filter, QStringLiteral("*.reg|*.reg"));
    const std::string text = winPathText("C:\\Snap\\Chosen.reg");
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Control Panel\\desktop]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Background\""), std::string::npos) << text;
    // The part files went to the folder of the window and are gone.
    EXPECT_TRUE(winapi::FindFiles("C:\\My Documents\\*.*", 0).empty());
    // Only the first, completed save beeped.
    EXPECT_EQ(testing::stateLog(*machine(), "beeps.log").size(), 1u);
}

TEST_F(SaveSettingTest, AFunctionFileWithoutAValidCountLeavesTheListEmpty)
{
    // A count of zero, a negative count, a count that is not a number and a missing count all
    // leave the list empty.
    const char* counts[] = {"num=0\r\n", "num=-1\r\n", "num=x\r\n", ""};
    for (const char* count : counts) {
        SCOPED_TRACE(count);
        machine();
        ASSERT_TRUE(winapi::WriteTextFile(kFunctionFile, std::string("[Functions]\r\n") + count + "1=Desktop\r\n"));
        // With no main window loaded, the settings file is made current by hand.
        SetCurrentIniFile(testing::kSettingsFile);
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("Kivora"));
        testing::AskBoxAnswerer answers({0});
        testing::ScriptedDialogs dialogs;
        {
            SaveSetting s(&owner, "3.3.9");
            EXPECT_EQ(s.SettingList->count(), 0);
            // O K has nothing to save, and says so.
            s.Command1->click();
            EXPECT_EQ(dialogs.messages.size(), 1u);
        }
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].comment, QStringLiteral("設定ファイルが不正です。\r\n（Funcdate.ssd)"));
        // The bad file is reported once with a single button.
        EXPECT_FALSE(answers.seen()[0].secondButtonShown);
        EXPECT_EQ(CurrentIniFile(), testing::kSettingsFile);
    }
}

TEST_F(SaveSettingTest, TheMainWindowsTimersWriteTheSettingsFileNotTheFunctionFile)
{
    // A fixed clock lets the backup the main window starts run at a known time; it is removed when
    // the test ends.
    setenv("WINSIM_NOW", "2024-05-01 10:00", 1);
    // A backup at once, then the end of the program: both while the window is open.
    setSetting("auto", "autorun", "1");
    setSetting("auto", "autoclose", "1");
    setSetting("auto", "showmessege", "0");
    const std::string functionsBefore = winPathText(kFunctionFile);
    kivoraMain& w = load();
    withWindowFromTheMainWindow(w, [&](SaveSetting&) {
        EXPECT_TRUE(waitFor([&] { return ended_; }, 20000));
        // While the window is open the function file stays current, yet the timers' writes must go
        // to the settings file.
        EXPECT_EQ(CurrentIniFile(), kFunctionFile);
    });
    unsetenv("WINSIM_NOW");
    EXPECT_EQ(winPathText(kFunctionFile), functionsBefore);
    // The backup time, the autoclose value and the main window's width all reach the settings
    // file, and the function file is unchanged.
    EXPECT_NE(setting("backup", "last"), kNoEntry);
    EXPECT_EQ(setting("auto", "autoclose"), "1");
    EXPECT_NE(setting("kivoraMain", "Width"), kNoEntry);
}

TEST_F(SaveSettingTest, HelpOpensOnlyADocumentAndAboutNamesTheTool)
{
    const struct {
        const char* help;
        bool opened;
    } rows[] = {
        {"C:\\KIVORA\\snapshot.htm", true},
        {"C:\\KIVORA\\about1.exe", false}, // exists, but is a program
        {"C:\\KIVORA\\missing.htm", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.help);
        // Each row starts from a new machine, so it has the delivered function file and empty
        // logs.
        machine_.reset();
        machine();
        std::string file = winPathText(kFunctionFile);
        const std::string delivered = "help=C:\\KIVORA\\snapshot.htm";
        ASSERT_NE(file.find(delivered), std::string::npos);
        // The delivered help entry is replaced with the row's path.
        file.replace(file.find(delivered), delivered.size(), std::string("help=") + row.help);
        ASSERT_TRUE(winapi::WriteTextFile(kFunctionFile, file));
        SaveSetting s(nullptr, "3.3.9");
        s.hlp->trigger();
        // Help opens only an existing document: the program and the missing file open nothing, and
        // no task is left running.
        EXPECT_EQ(log("opened.log").find(row.help) != std::string::npos, row.opened) << log("opened.log");
        EXPECT_TRUE(winsim::runningTasks(*machine()).empty());
    }
    SaveSetting s(nullptr, "3.3.9");
    s.abt->trigger();
    // About starts exactly one task whose command line names the tool and its version, in code
    // page 932.
    const auto tasks = winsim::runningTasks(*machine());
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].commandLine,
              winsim::text::fromUtf8("Kivora/3.3.9/レジストリ内の各種設定バックアップをとります。", 932));
}

TEST_F(SaveSettingTest, TheFolderBoxAsksForAFolderAtAnyClick)
{
    machine();
    testing::ScriptedDialogs dialogs;
    dialogs.folders = {std::string("C:\\My Documents"), std::nullopt};
    SaveSetting s(nullptr, "3.3.9");
    s.show();
    // Each click on the folder box asks for a folder; a Cancel leaves the text as it was.
    QTest::mouseClick(s.sdirctory, Qt::LeftButton);
    EXPECT_EQ(s.sdirctory->text(), QStringLiteral("C:\\My Documents"));
    QTest::mouseClick(s.sdirctory, Qt::LeftButton); // Cancel
    EXPECT_EQ(s.sdirctory->text(), QStringLiteral("C:\\My Documents"));
    ASSERT_EQ(dialogs.folderTitles.size(), 2u);
    EXPECT_EQ(dialogs.folderTitles[0], QStringLiteral("Select BuckUp Directory"));
}

} // namespace
} // namespace kivora
