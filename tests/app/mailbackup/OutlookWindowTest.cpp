// The Outlook Express window on machines with either layout: type 0 with
// identities (oe5) and type 1 with one store under HKEY_USERS\.DEFAULT
// (oe4). A backup and a restore bring changed mail and settings back; a
// restore that cannot finish leaves the store as it was.
#include "app/dialogs/DialogAnswers.h"
#include "app/mailbackup/MailMachine.h"
#include "mailbackup/OutlookBackup.h"
#include "mailbackup/olbk.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace kivora {
namespace {

using testing::MailMachine;

constexpr const char* kBackup = "C:\\KIVORA\\WBbackup\\";
// The default identity's GUID, used to build both its registry key and its store folder, so the
// expected paths below follow whichever identity the simulated machine marks as the default.
const std::string kId = winsim::MailPrograms::defaultIdentity();
const std::string kIdentityKey = "Identities\\" + kId + "\\Software\\Microsoft\\Outlook Express\\5.0";
const std::string kStore5 = "C:\\WINDOWS\\Application Data\\Identities\\" + kId + "\\Microsoft\\Outlook Express";
// The single-store layout keeps its store directly under Application Data, with no identity folder
// in the path.
const std::string kStore4 = "C:\\WINDOWS\\Application Data\\Microsoft\\Outlook Express";

class OutlookWindowTest : public ::testing::Test {
protected:
    // Clicking OK runs the backup, and the empty message list shows the backup finished without
    // raising a single dialog.
    void backUp(olbk& window)
    {
        window.cmndOK->click();
        // The dialog recorder is shared for the whole test, so any message left here would also
        // shift the indexes checked later.
        ASSERT_EQ(dialogs.messages, std::vector<QString>{});
    }
    void chooseBackup(olbk& window)
    {
        // The date file's path is queued before the double-click, because the open dialog takes
        // its answer from this queue at the moment it appears.
        dialogs.openAnswers.push_back(std::vector<std::string>{std::string(kBackup) + "OLdate.bkd"});
        QTest::mouseDClick(window.Rdir, Qt::LeftButton);
    }

    // Records every message box with its text, and hands out scripted answers from messageAnswers
    // and openAnswers in the order they were queued.
    testing::ScriptedDialogs dialogs;
};

TEST_F(OutlookWindowTest, IdentitiesTheDefaultOneIsUsedAndARestoreBringsMailAndSettingsBack)
{
    MailMachine mail({"oe5"});
    olbk window(nullptr);
    ASSERT_TRUE(window.loaded());
    EXPECT_EQ(window.store().type, 0);
    EXPECT_EQ(window.cID->text(), QString::fromStdString(kId)); // not the identity listed first
    EXPECT_EQ(window.IDname->text(), QStringLiteral("Identity: Main Identity"));
    EXPECT_EQ(window.label1->toPlainText(), QString::fromStdString(kStore5));
    backUp(window);
    // The date file keeps the store folder, the user ID and the layout type as CRLF-separated
    // key=value lines, which the restore later checks against the live machine.
    const std::string dateFile = MailMachine::read(std::string(kBackup) + "OLdate.bkd");
    EXPECT_NE(dateFile.find("\r\ninstall=" + kStore5 + "\r\nUserID=" + kId + "\r\nInsType=0\r\n"), std::string::npos)
        << dateFile;
    const std::string inbox = MailMachine::read(kStore5 + "\\Inbox.dbx");
    // Store Root is captured before the restore so the check below can show the restore never
    // writes the backup's value over this machine's own path.
    const std::string storeRoot = RegGetBinary(winapi::HKEY_CURRENT_USER, kIdentityKey, "Store Root");

    MailMachine::write(kStore5 + "\\Inbox.dbx", "changed");
    MailMachine::write(kStore5 + "\\New.dbx", "made after the backup");
    RegSetString(winapi::HKEY_CURRENT_USER, kIdentityKey + "\\Mail", "Signature", "changed");
    chooseBackup(window);
    // The answers are used in order: IDYES to the replace-store question, then IDNO to the restart
    // question.
    dialogs.messageAnswers = {IDYES, IDNO}; // replace the store; no restart
    window.cmdRES->click();

    EXPECT_EQ(dialogs.messages,
              (std::vector<QString>{mailbackup::ReplaceStoreQuestion(kStore5), mailbackup::RestartQuestion()}));
    EXPECT_EQ(MailMachine::read(kStore5 + "\\Inbox.dbx"), inbox);
    EXPECT_FALSE(MailMachine::exists(kStore5 + "\\New.dbx"));
    // After a restore that succeeds, no "(before restore)" copy of the old store remains beside
    // it.
    EXPECT_FALSE(MailMachine::exists(kStore5 + " (before restore)"));
    EXPECT_EQ(MailMachine::user(kIdentityKey + "\\Mail", "Signature"), "Main Identity");
    // The key after the left-out Store Root got its own values, and Store Root stayed this machine's.
    EXPECT_EQ(RegGetType(winapi::HKEY_CURRENT_USER, kIdentityKey, "Signature"), "0");
    EXPECT_EQ(RegGetBinary(winapi::HKEY_CURRENT_USER, kIdentityKey, "Store Root"), storeRoot);
    // The backup's exported registry file is rewritten for the import with Store Root removed,
    // while the other values in that key are kept.
    const std::string rewritten = MailMachine::read(std::string(kBackup) + "wbbk01.reg");
    EXPECT_EQ(rewritten.find("Store Root"), std::string::npos);
    EXPECT_NE(rewritten.find("\"Safe Attachments\"=dword:00000001"), std::string::npos);
}

TEST_F(OutlookWindowTest, OneStoreExportsBothKeysWithOneHeaderAndRestoresTheStore)
{
    MailMachine mail({"oe4"});
    olbk window(nullptr);
    ASSERT_TRUE(window.loaded());
    EXPECT_EQ(window.store().type, 1);
    // With no identities, the identity field reads "err", and the same text is written as the
    // UserID in the date file.
    EXPECT_EQ(window.cID->text(), QStringLiteral("err"));
    EXPECT_EQ(window.TrgDir->toPlainText(), QString::fromStdString(kStore4));
    backUp(window);
    const std::string dateFile = MailMachine::read(std::string(kBackup) + "OLdate.bkd");
    EXPECT_NE(dateFile.find("\r\nUserID=err\r\nInsType=1\r\n"), std::string::npos) << dateFile;
    const std::string exported = MailMachine::read(std::string(kBackup) + "OLbk1.reg");
    // Searching from offset 1 skips a header at the very start, so any second REGEDIT4 line would
    // be found; the two keys below share one file.
    EXPECT_EQ(exported.find("REGEDIT4", 1), std::string::npos) << "one header";
    EXPECT_NE(exported.find("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001]"),
              std::string::npos);
    EXPECT_NE(exported.find("[HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Outlook Express\\Mail]"), std::string::npos);
    const auto listing = mail.lhasaListing(std::string(kBackup) + "OL.lzh");
    // The listing is optional, so the archive's contents are checked only when a listing can be
    // produced on this machine.
    if (listing) {
        EXPECT_NE(listing->find("Mail/Inbox.mbx"), std::string::npos) << *listing;
    }

    const std::string inbox = MailMachine::read(kStore4 + "\\Mail\\Inbox.mbx");
    MailMachine::write(kStore4 + "\\Mail\\Inbox.mbx", "changed");
    RegSetString(winapi::HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001",
                 "POP3 Server", "other.example.jp");
    chooseBackup(window);
    dialogs.messageAnswers = {IDYES, IDNO};
    window.cmdRES->click();
    // Exactly the replace and restart questions: the date file's type and user match this machine,
    // so no mismatch question comes first.
    EXPECT_EQ(dialogs.messages.size(), 2u); // no question about the layouts
    EXPECT_EQ(MailMachine::read(kStore4 + "\\Mail\\Inbox.mbx"), inbox);
    EXPECT_EQ(MailMachine::user("Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001", "POP3 Server"),
              "mail.example.jp");
    // The restore leaves the single store's root pointing at the same folder.
    EXPECT_EQ(RegGetString(winapi::HKEY_USERS, ".DEFAULT\\Software\\Microsoft\\Outlook Express", "Store Root"),
              kStore4);
}

TEST_F(OutlookWindowTest, ARestoreThatCannotFinishLeavesTheStoreAndTheRegistryAsTheyWere)
{
    MailMachine mail({"oe5"});
    olbk window(nullptr);
    backUp(window);
    MailMachine::write(kStore5 + "\\Inbox.dbx", "newer mail");
    RegSetString(winapi::HKEY_CURRENT_USER, kIdentityKey + "\\Mail", "Signature", "newer");

    // Without a chosen date file there is nothing to say whose identity the backup has.
    window.Rdir->setText(QString::fromLatin1(kBackup));
    // Rdir holds only the folder, so the restore stops at once with a single message.
    window.cmdRES->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Choose the backup's date file first")));

    // No to replacing the store.
    chooseBackup(window);
    // Declining the replace question ends the restore before anything changes, with that question
    // as the last message shown.
    dialogs.messageAnswers = {IDNO};
    window.cmdRES->click();
    EXPECT_EQ(dialogs.messages.back(), mailbackup::ReplaceStoreQuestion(kStore5));

    // A damaged archive: the kept store comes back, nothing is imported.
    MailMachine::write(std::string(kBackup) + "OL.lzh", "not an archive");
    // Only one answer is queued, because a failed unpack ends the restore before the restart
    // question.
    dialogs.messageAnswers = {IDYES};
    window.cmdRES->click();
    EXPECT_TRUE(dialogs.messages.back().startsWith(QStringLiteral("The archive could not be unpacked")));
    // The mail and the signature written after the backup survive, so the store that was set aside
    // is put back and the registry import never ran.
    EXPECT_EQ(MailMachine::read(kStore5 + "\\Inbox.dbx"), "newer mail");
    EXPECT_EQ(MailMachine::user(kIdentityKey + "\\Mail", "Signature"), "newer");
    EXPECT_FALSE(MailMachine::exists(kStore5 + " (before restore)"));
}

TEST_F(OutlookWindowTest, ABackupRestoredUnderAnotherIdentityBecomesThatIdentitys)
{
    MailMachine mail({"oe5"});
    const std::string inbox = MailMachine::read(kStore5 + "\\Inbox.dbx");
    {
        olbk window(nullptr);
        backUp(window);
    }
    const std::string other = winsim::MailPrograms::otherIdentity();
    RegSetString(winapi::HKEY_CURRENT_USER, "Identities", "Default User ID", other);
    olbk window(nullptr);
    ASSERT_EQ(window.store().identity, other);
    const std::string otherKey = "Identities\\" + other + "\\Software\\Microsoft\\Outlook Express\\5.0";
    const std::string otherStoreRoot = RegGetBinary(winapi::HKEY_CURRENT_USER, otherKey, "Store Root");
    chooseBackup(window);
    dialogs.messageAnswers = {IDYES, IDNO};
    window.cmdRES->click();
    ASSERT_EQ(dialogs.messages.size(), 2u) << "the same layout asks nothing more";
    // The restored mail lands in the other identity's own store folder, not in the folder the
    // backup was taken from.
    EXPECT_EQ(MailMachine::read(window.store().folder + "\\Inbox.dbx"), inbox);
    EXPECT_EQ(MailMachine::user(otherKey + "\\Mail", "Signature"), "Main Identity");
    EXPECT_EQ(RegGetBinary(winapi::HKEY_CURRENT_USER, otherKey, "Store Root"), otherStoreRoot);
    // Restoring the backup does not switch the default identity back to the one it was taken
    // under.
    EXPECT_EQ(MailMachine::user("Identities", "Default User ID"), other);
}

TEST_F(OutlookWindowTest, ABackupOfAnotherLayoutOrIdentityAsksFirst)
{
    MailMachine mail({"oe5"});
    olbk window(nullptr);
    backUp(window);
    // The same backup, as if taken on a machine with one store.
    const std::string dateFile = std::string(kBackup) + "OLdate.bkd";
    std::string text = MailMachine::read(dateFile);
    // "UserID=" is 7 characters long, so the replaced span covers that prefix plus the full
    // identity, which turns the line into UserID=err.
    text.replace(text.find("UserID=" + kId), 7 + kId.size(), "UserID=err");
    // "InsType=0" is 9 characters long, so the whole entry is replaced, making the date file claim
    // the single-store layout.
    text.replace(text.find("InsType=0"), 9, "InsType=1");
    MailMachine::write(dateFile, text);
    chooseBackup(window);
    dialogs.messageAnswers = {IDNO};
    window.cmdRES->click();
    // Answering IDNO to the mismatch question stops the restore, so it is the only message shown.
    EXPECT_EQ(dialogs.messages, std::vector<QString>{mailbackup::MismatchQuestion()});
}

TEST_F(OutlookWindowTest, UserProfileInAnyCaseAndAMissingStoreThatStopsOnlyTheWindow)
{
    MailMachine mail({"oe5"});
    // %USERPROFILE% as some installations write it.
    const std::string upper = "%USERPROFILE%\\Application Data\\Identities\\" + kId + "\\Microsoft\\Outlook Express";
    RegSetString(winapi::HKEY_CURRENT_USER, kIdentityKey, "Store Root", upper);
    // The stored root is rewritten with %USERPROFILE%, yet the lookup still returns kStore5, so
    // the variable resolves to C:\WINDOWS on this machine.
    EXPECT_EQ(mailbackup::FindOutlookStore().folder, kStore5);

    // With the store folder gone, the window reports one error and refuses to load, while the rest
    // of the program carries on.
    ASSERT_TRUE(winapi::FsoDeleteFolder(kStore5, true));
    olbk window(nullptr);
    EXPECT_FALSE(window.loaded());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("BETA TEST ERROR 1")));
    EXPECT_EQ(window.exec(), QDialog::Rejected); // returns at once
}

} // namespace
} // namespace kivora
