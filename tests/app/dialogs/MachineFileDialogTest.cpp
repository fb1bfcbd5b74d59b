// The open-file and save-file dialogs list the machine's folders and files
// and answer Windows paths of the machine.
#include "app/dialogs/DialogAnswers.h"
#include "dialogs/MachineFileDialog.h"
#include "platform/QtText.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace kivora {
namespace {

using Mode = MachineFileDialog::Mode;

// The texts of all the list rows, in the order shown: folders first, then files.
QStringList shown(const MachineFileDialog& dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.entries->count(); ++i)
        names << dialog.entries->item(i)->text();
    return names;
}

// Builds the same request the private-file window is expected to make in FileselectTest: three
// filter pairs, the start folder C:\WINDOWS and multi-select.
FileDialogRequest privateFileRequest()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("*.dat |*.dat| *.ini |*.ini| *.* |*.*");
    request.initialFolder = "C:\\WINDOWS";
    request.multiSelect = true;
    return request;
}

// With the first filter, *.dat, the list shows the three sub-folders and then SYSTEM.DAT and
// USER.DAT. Choosing the second filter, *.ini, brings in WIN.INI and drops USER.DAT.
TEST(MachineFileDialogTest, ListsSubFoldersAndTheFilesTheFilterLetThrough)
{
    winsim::testing::TestMachine machine("win98", "en");
    MachineFileDialog dialog(nullptr, Mode::Open, privateFileRequest());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open"));
    EXPECT_EQ(dialog.folder(), "C:\\WINDOWS");
    // Folders first; the registry files are hidden and system files, and shown.
    EXPECT_EQ(shown(dialog), (QStringList{QStringLiteral("COMMAND"), QStringLiteral("SYSTEM"), QStringLiteral("TEMP"),
                                          QStringLiteral("SYSTEM.DAT"), QStringLiteral("USER.DAT")}));
    dialog.fileTypes->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted here as a pick would send it.
    emit dialog.fileTypes->activated(1);
    EXPECT_TRUE(shown(dialog).contains(QStringLiteral("WIN.INI")));
    EXPECT_FALSE(shown(dialog).contains(QStringLiteral("USER.DAT")));
    EXPECT_EQ(dialog.fileTypes->itemText(2), QStringLiteral(" *.* "));
}

// Selecting two items puts their quoted names into the name field. accept() then joins each name
// with the listed folder.
TEST(MachineFileDialogTest, SeveralFilesChosenAtOnceAnswerTheirFullPaths)
{
    winsim::testing::TestMachine machine("win98", "en");
    MachineFileDialog dialog(nullptr, Mode::Open, privateFileRequest());
    for (const char* name : {"SYSTEM.DAT", "USER.DAT"})
        dialog.entries->findItems(QString::fromLatin1(name), Qt::MatchExactly).front()->setSelected(true);
    EXPECT_EQ(dialog.fileName->text(), QStringLiteral("\"SYSTEM.DAT\" \"USER.DAT\""));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenFiles(), (std::vector<std::string>{"C:\\WINDOWS\\SYSTEM.DAT", "C:\\WINDOWS\\USER.DAT"}));
}

// Each case types a name and accepts. A file name gives its full path. A folder name or ".."
// changes the listed folder and the dialog stays open. A pattern filters the list. Three cases get
// exactly one message through the scripted service: a file missing in Open, two names in Open, and
// a Save path in a missing folder. In Save, an existing file is accepted with no message.
TEST(MachineFileDialogTest, TypedNames)
{
    winsim::testing::TestMachine machine("win98", "en");
    struct Case {
        Mode mode;
        const char* typed;
        std::string folderAfter;         // the folder listed afterwards
        std::vector<std::string> answer; // empty: the dialog stays open
        bool refused;                    // a message says why
    };
    const Case cases[] = {
        {Mode::Open, "WIN.INI", "C:\\WINDOWS", {"C:\\WINDOWS\\WIN.INI"}, false},
        {Mode::Open, "C:\\AUTOEXEC.BAT", "C:\\WINDOWS", {"C:\\AUTOEXEC.BAT"}, false},
        {Mode::Open, "SYSTEM", "C:\\WINDOWS\\SYSTEM", {}, false}, // a folder is opened
        {Mode::Open, "..", "C:\\", {}, false},
        {Mode::Open, "*.BAT", "C:\\WINDOWS", {}, false}, // a pattern filters
        {Mode::Open, "NOSUCH.INI", "C:\\WINDOWS", {}, true},
        {Mode::Open, "\"A.INI\" \"WIN.INI\"", "C:\\WINDOWS", {}, true}, // one file only
        {Mode::Save, "NEW.REG", "C:\\WINDOWS", {"C:\\WINDOWS\\NEW.REG"}, false},
        {Mode::Save, "WIN.INI", "C:\\WINDOWS", {"C:\\WINDOWS\\WIN.INI"}, false},
        {Mode::Save, "C:\\NOFOLDER\\NEW.REG", "C:\\WINDOWS", {}, true},
    };
    for (const Case& c : cases) {
        // A new scripted service for each case, so messages counts only that case's refusal. With
        // no answers queued, its MessageBox returns IDOK.
        testing::ScriptedDialogs answers;
        FileDialogRequest request;
        request.initialFolder = "C:\\WINDOWS";
        MachineFileDialog dialog(nullptr, c.mode, request);
        dialog.fileName->setText(QString::fromLatin1(c.typed));
        dialog.accept();
        EXPECT_EQ(dialog.folder(), c.folderAfter) << c.typed;
        // The dialog is accepted exactly when the case expects an answer.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.answer.empty()) << c.typed;
        if (!c.answer.empty()) {
            EXPECT_EQ(dialog.chosenFiles(), c.answer) << c.typed;
        }
        EXPECT_EQ(answers.messages.size(), c.refused ? 1u : 0u) << c.typed;
    }
}

TEST(MachineFileDialogTest, PatternTypedAsNameBecomesTheFilter)
{
    winsim::testing::TestMachine machine("win98", "en");
    FileDialogRequest request;
    request.initialFolder = "C:\\";
    MachineFileDialog dialog(nullptr, Mode::Open, request);
    dialog.fileName->setText(QStringLiteral("*.SYS"));
    dialog.accept();
    EXPECT_EQ(dialog.patterns(), QStringLiteral("*.SYS"));
    EXPECT_TRUE(shown(dialog).contains(QStringLiteral("CONFIG.SYS")));
    EXPECT_FALSE(shown(dialog).contains(QStringLiteral("AUTOEXEC.BAT")));
}

// A folder whose name ends in a character with a 0x5C second byte is joined
// with its files by a backslash of its own.
TEST(MachineFileDialogTest, ShiftJisFolderEndingInA5CByte)
{
    winsim::testing::TestMachine machine("win98", "ja");
    const std::string folder = "C:\\\x95\x5c"; // C:\表
    ASSERT_TRUE(winapi::CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(winapi::WriteTextFile(folder + "\\A.TXT", "a\r\n"));
    FileDialogRequest request;
    request.initialFolder = "C:\\";
    MachineFileDialog dialog(nullptr, Mode::Open, request);
    QListWidgetItem* item = dialog.entries->findItems(ToQt("\x95\x5c"), Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    // Emitting itemActivated stands for a double-click on the folder, which opens it.
    emit dialog.entries->itemActivated(item);
    EXPECT_EQ(dialog.folder(), folder);
    EXPECT_EQ(shown(dialog), QStringList{QStringLiteral("A.TXT")});
    dialog.fileName->setText(QStringLiteral("A.TXT"));
    dialog.accept();
    // The chosen path is the folder followed by one backslash and the file name.
    EXPECT_EQ(dialog.chosenFiles(), std::vector<std::string>{folder + "\\A.TXT"});
}

// C:\NOWHERE does not exist, so the dialog starts at C:\. The file name and title from the request
// are still used.
TEST(MachineFileDialogTest, MissingInitialFolderStartsAtTheFirstDrive)
{
    winsim::testing::TestMachine machine("nt4", "en");
    FileDialogRequest request;
    request.initialFolder = "C:\\NOWHERE";
    request.fileName = "NSbkdate.bkd";
    request.title = QStringLiteral("Backup date");
    MachineFileDialog dialog(nullptr, Mode::Save, request);
    EXPECT_EQ(dialog.folder(), "C:\\");
    EXPECT_EQ(dialog.fileName->text(), QStringLiteral("NSbkdate.bkd"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Backup date"));
}

} // namespace
} // namespace kivora
