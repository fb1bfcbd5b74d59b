// The Netscape window on a machine with Netscape Communicator installed:
// a backup makes its four files with the machine's own registry editor and
// archiver, and a restore puts the profile, the registry keys and nsreg.dat
// back for the folder given.
#include "app/dialogs/DialogAnswers.h"
#include "app/mailbackup/MailMachine.h"
#include "mailbackup/NetscapeBackup.h"
#include "mailbackup/nsbk.h"
#include "platform/ControlProperties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kivora {
namespace {

using testing::MailMachine;

// The default backup folder, with a trailing backslash so file names can be appended directly.
constexpr const char* kBackup = "C:\\BK\\WBbackup\\";
// Inbox path relative to the install folder.
constexpr const char* kInbox = "\\Users\\taro\\Mail\\Inbox";
// The folder Netscape is installed in on the mail machine, as the window reports it.
const std::string kOld = "C:\\Program Files\\Netscape";

class NetscapeWindowTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so the machine exists when C:\BK is
    // created as the backup root.
    NetscapeWindowTest() { winapi::CreateDirectoryA("C:\\BK", nullptr); }

    // Each call makes a new window with backup root C:\BK.
    std::unique_ptr<nsbk> open() { return std::make_unique<nsbk>(nullptr, "C:\\BK", "3.3.9"); }
    // A good backup shows no message. Since dialogs records every message, later tests count from
    // an empty list.
    void backUp(nsbk& window)
    {
        window.cmndOK->click();
        ASSERT_EQ(dialogs.messages, std::vector<QString>{});
    }
    // Chooses the backup's date file and restores into `folder`.
    void restore(nsbk& window, const std::string& folder)
    {
        // Queues the date file as the answer to the open dialog that a double click on Rdir brings
        // up.
        dialogs.openAnswers.push_back(std::vector<std::string>{std::string(kBackup) + "NSbkdate.bkd"});
        QTest::mouseDClick(window.Rdir, Qt::LeftButton);
        // Once the date file is chosen, the target box shows the install folder the backup
        // recorded.
        ASSERT_EQ(window.TrgDir->text(), QString::fromStdString(kOld));
        window.TrgDir->setText(QString::fromStdString(folder));
        window.cmdRES->click();
    }

    // mail is declared before dialogs, so the machine is built first and destroyed last.
    MailMachine mail{{"netscape"}};
    // Records each message shown and answers dialogs from the queued openAnswers and
    // messageAnswers.
    testing::ScriptedDialogs dialogs;
};

TEST_F(NetscapeWindowTest, ABackupHoldsTheDateFileTheJoinedExportTheRegistryFileAndTheArchive)
{
    auto window = open();
    EXPECT_EQ(window->Label1->text(), QString::fromStdString(kOld));
    EXPECT_EQ(window->bkdir->text(), QStringLiteral("C:\\BK\\WBbackup"));
    EXPECT_EQ(window->Rdir->text(), QStringLiteral("C:\\BK"));
    backUp(*window);

    const std::string dateFile = MailMachine::read(std::string(kBackup) + "NSbkdate.bkd");
    // rfind with position 0 tests a prefix: the date file must start with its header.
    EXPECT_EQ(dateFile.rfind("////Browser Backup////\r\n[main]\r\ndate=", 0), 0u) << dateFile;
    EXPECT_NE(dateFile.find("\r\nBrowser = Netscape\r\ninstall=" + kOld + "\r\n"), std::string::npos) << dateFile;

    const std::string exported = MailMachine::read(std::string(kBackup) + "wbbk1.reg");
    EXPECT_EQ(exported.rfind("REGEDIT4\r\n", 0), 0u);
    // No second "REGEDIT4" after position 0 means the two exports were joined under one header.
    EXPECT_EQ(exported.find("REGEDIT4", 1), std::string::npos) << "one header";
    EXPECT_NE(exported.find("[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\Users\\taro]\r\n"
                            "\"DirRoot\"=\"C:\\\\Program Files\\\\Netscape\\\\Users\\\\taro\""),
              std::string::npos);
    EXPECT_NE(exported.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Clients\\Mail\\Netscape Messenger\\shell\\open\\command]"),
              std::string::npos);
    EXPECT_FALSE(MailMachine::exists(std::string(kBackup) + "wbbk2.reg"));
    // nsreg.dat is kept byte for byte as nsreg.da_.
    EXPECT_EQ(MailMachine::read(std::string(kBackup) + "nsreg.da_"), MailMachine::read("C:\\WINDOWS\\nsreg.dat"));

    const auto listing = mail.lhasaListing(std::string(kBackup) + "NS.lzh");
    // Without lha the archive cannot be listed, so this test stops as skipped.
    if (!listing)
        GTEST_SKIP() << "lhasa (lha) is not installed";
    for (const char* name :
         {"Users\\taro\\Mail\\Inbox", "Users\\taro\\prefs.js", "Communicator\\Program\\netscape.exe"}) {
        std::string listed = name;
        // lha lists names with forward slashes, so each Windows name is converted before
        // searching.
        std::replace(listed.begin(), listed.end(), '\\', '/');
        EXPECT_NE(listing->find(listed), std::string::npos) << name << "\n" << *listing;
    }
}

TEST_F(NetscapeWindowTest, ARestoreIntoAnotherFolderMovesTheProfileTheKeysAndNsregDat)
{
    const std::string before = MailMachine::read("C:\\WINDOWS\\nsreg.dat");
    const std::string inbox = MailMachine::read(kOld + kInbox);
    auto window = open();
    backUp(*window);
    // Both folders are 25 characters, so nsreg.dat can be rewritten in place.
    const std::string moved = "C:\\Mail Backup\\Netscape4x"; // as long as the old folder
    ASSERT_EQ(moved.size(), kOld.size());
    restore(*window, moved);

    EXPECT_EQ(dialogs.messages, std::vector<QString>{mailbackup::OverwriteRegistryFileQuestion()});
    EXPECT_EQ(MailMachine::read(moved + kInbox), inbox);
    EXPECT_EQ(MailMachine::user(testing::kNetscapeUser, "DirRoot"), moved + "\\Users\\taro");
    EXPECT_EQ(MailMachine::user(testing::kNetscapeMain, "Install Directory"), moved + "\\Communicator\\Program");
    EXPECT_EQ(RegGetString(winapi::HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail\\Netscape Messenger", "DLLPath"),
              moved + "\\Communicator\\Program\\nsmapi32.dll");
    const std::string after = MailMachine::read("C:\\WINDOWS\\nsreg.dat");
    EXPECT_EQ(after.size(), before.size());
    // The new profile path is stored ending in a NUL. The old folder is gone, and the size is
    // unchanged.
    EXPECT_NE(after.find(moved + "\\Users\\taro" + '\0'), std::string::npos);
    EXPECT_EQ(after.find(kOld), std::string::npos);
    // The previous nsreg.dat is kept as nsreg.bak.
    EXPECT_EQ(MailMachine::read("C:\\WINDOWS\\nsreg.bak"), before);
}

TEST_F(NetscapeWindowTest, AFolderOfAnotherLengthLeavesNsregDatWholeAndSaysSo)
{
    const std::string before = MailMachine::read("C:\\WINDOWS\\nsreg.dat");
    auto window = open();
    backUp(*window);
    // "C:\Net" is 6 characters, not 25, so nsreg.dat cannot be rewritten. The second message
    // reports that, yet the profile and keys still move.
    restore(*window, "C:\\Net");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].startsWith(QStringLiteral("nsreg.dat was kept as it was")))
        << dialogs.messages[1].toStdString();
    EXPECT_EQ(MailMachine::read("C:\\WINDOWS\\nsreg.dat"), before);
    EXPECT_EQ(MailMachine::user(testing::kNetscapeUser, "DirRoot"), "C:\\Net\\Users\\taro");
    EXPECT_TRUE(MailMachine::exists(std::string("C:\\Net") + kInbox));
}

TEST_F(NetscapeWindowTest, NsregDatIsWrittenOnlyOnceTheImportSucceeded)
{
    const std::string before = MailMachine::read("C:\\WINDOWS\\nsreg.dat");
    auto window = open();
    backUp(*window);
    // An export the registry editor refuses.
    const std::string exported = std::string(kBackup) + "wbbk1.reg";
    // Appending a malformed value line makes the registry editor refuse the import.
    MailMachine::write(exported, MailMachine::read(exported) + "\"Broken\"=nonsense\r\n");
    const std::string moved = "C:\\Mail Backup\\Netscape4x";
    restore(*window, moved);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].startsWith(QStringLiteral("The registry editor did not import")))
        << dialogs.messages[1].toStdString();
    EXPECT_EQ(MailMachine::read("C:\\WINDOWS\\nsreg.dat"), before);
    // With the import failed, nsreg.dat is untouched and no nsreg.bak is made, so nsreg.dat is
    // written only after a good import.
    EXPECT_FALSE(MailMachine::exists("C:\\WINDOWS\\nsreg.bak"));
}

TEST_F(NetscapeWindowTest, ABackupThatFailsWritesNoDateFileAndKeepsThePreviousBackup)
{
    auto window = open();
    backUp(*window);
    const std::string archive = MailMachine::read(std::string(kBackup) + "NS.lzh");
    const std::string exported = MailMachine::read(std::string(kBackup) + "wbbk1.reg");
    MailMachine::write(kOld + kInbox, "changed");
    // Deleting nsreg.dat makes the next backup fail.
    ASSERT_TRUE(winapi::DeleteFileA("C:\\WINDOWS\\nsreg.dat"));

    window->cmndOK->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(MailMachine::read(std::string(kBackup) + "NS.lzh"), archive);
    EXPECT_EQ(MailMachine::read(std::string(kBackup) + "wbbk1.reg"), exported);
    EXPECT_TRUE(MailMachine::exists(std::string(kBackup) + "NSbkdate.bkd"));
    // No file ending in .new is left in the backup folder.
    EXPECT_EQ(winapi::FindFiles(std::string(kBackup) + "*.new", 0).size(), 0u);

    // In a folder without a backup, a failed one leaves nothing that claims to be one.
    window->bkdir->setText(QStringLiteral("C:\\BK\\Second"));
    window->cmndOK->click();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    // The second folder stays empty.
    EXPECT_EQ(winapi::FindFiles("C:\\BK\\Second\\*", 0).size(), 0u);
}

TEST_F(NetscapeWindowTest, AnInstallFolderThatCannotBeToldIsNeverGuessed)
{
    // An install directory with no component naming Netscape gives no install folder.
    RegSetString(winapi::HKEY_CURRENT_USER, testing::kNetscapeMain, "Install Directory",
                 "C:\\Program Files\\Communicator\\Program");
    auto window = open();
    EXPECT_EQ(window->Label1->text(), QStringLiteral("(Netscape not found)"));
    window->cmndOK->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The refused backup creates no WBbackup folder.
    EXPECT_FALSE(MailMachine::exists("C:\\BK\\WBbackup"));

    // In capitals it is Netscape's folder all the same.
    RegSetString(winapi::HKEY_CURRENT_USER, testing::kNetscapeMain, "Install Directory",
                 "C:\\PROGRAM FILES\\NETSCAPE\\COMMUNICATOR\\PROGRAM");
    EXPECT_EQ(open()->Label1->text(), QStringLiteral("C:\\PROGRAM FILES\\NETSCAPE"));
}

TEST_F(NetscapeWindowTest, ARestoreNeedsAChosenDateFileAndAFullPathAndStopsAtNo)
{
    auto window = open();
    backUp(*window);
    const std::string dirRoot = MailMachine::user(testing::kNetscapeUser, "DirRoot");

    // Cancel leaves the box as it was; without a chosen date file nothing is restored.
    dialogs.openAnswers.push_back(std::nullopt);
    window->Rdir->setText(QString::fromLatin1(kBackup));
    QTest::mouseDClick(window->Rdir, Qt::LeftButton);
    // Cancelling the date file leaves the box's text as it was.
    EXPECT_EQ(window->Rdir->text(), QString::fromLatin1(kBackup));
    window->cmdRES->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Choose the backup's date file first")));
    // Nothing is made at a folder named after the empty target box.
    EXPECT_FALSE(MailMachine::exists("C:\\KIVORA\\TrgDir"));

    // A relative folder is refused before anything is restored.
    restore(*window, "Netscape");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].startsWith(QStringLiteral("Give the install directory as a full path")));

    // IDNO answers the overwrite question, so nothing is restored and DirRoot keeps its old value.
    dialogs.messageAnswers.push_back(IDNO);
    restore(*window, "C:\\Elsewhere");
    EXPECT_EQ(dialogs.messages.back(), mailbackup::OverwriteRegistryFileQuestion());
    EXPECT_FALSE(MailMachine::exists("C:\\Elsewhere"));
    EXPECT_EQ(MailMachine::user(testing::kNetscapeUser, "DirRoot"), dirRoot);

    // A folder without a backup.
    window->Rdir->setText(QStringLiteral("C:\\BK"));
    window->cmdRES->click();
    // C:\BK holds no date file, so the restore reports that no backup was found.
    EXPECT_EQ(dialogs.messages.back(), QStringLiteral("Not found BackUp"));
}

TEST_F(NetscapeWindowTest, TheUsersEditsOfTheFolderBoxesStayWhenTheWindowIsActivatedAgain)
{
    auto window = open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->bkdir->setText(QStringLiteral("C:\\Mine"));
    window->Rdir->setText(QStringLiteral("C:\\Theirs"));
    window->hide();
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    // Showing and activating the window again must not refill the boxes from its defaults.
    EXPECT_EQ(window->bkdir->text(), QStringLiteral("C:\\Mine"));
    EXPECT_EQ(window->Rdir->text(), QStringLiteral("C:\\Theirs"));
}

} // namespace
} // namespace kivora
