// The temporary-file tab: DELTEMP.BAT, the call in AUTOEXEC.BAT (95/98) or
// the Run entry and environment (NT), and the folders it must refuse.
#include "app/tuning/TuningFixture.h"
#include "platform/syspara.h"
#include "tuning/TempFileFrame.h"
#include "winsim/api/Files.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <optional>

namespace kivora {
namespace {

constexpr auto kHkcu = winapi::HKEY_CURRENT_USER;
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Windows 98 DELTEMP.BAT with deletion on for C:\WINDOWS\TEMP: the folder is written without
// its trailing backslash.
const std::string kWindowsTempBatch = "REM **WROTE TUNIX by TAVI\r\n"
                                      "DELTREE /Y C:\\WINDOWS\\TEMP\r\n"
                                      "MD C:\\WINDOWS\\TEMP\r\n"
                                      "SET TMP=C:\\WINDOWS\\TEMP\r\n"
                                      "SET TEMP=C:\\WINDOWS\\TEMP\r\n"
                                      "REM ------  TUNIX by TAVI\r\n";

class TempFileTest : public testing::TuningFixture {
protected:
    // Each test opens the tuning window on tab 2, the temporary-file tab.
    tuning::TempFileFrame& frame() { return *openOnTab(2).tempFiles; }
    // Sets the folder and the box and presses OK.
    void apply(tuning::TempFileFrame& tf, const std::string& folder, bool deleteAtStart)
    {
        tf.Temppath->setText(QString::fromStdString(folder));
        tf.ctemp->setChecked(deleteAtStart);
        tf.tfok->click();
    }
    std::size_t questions() const
    {
        // Counts only message boxes shown with Yes and No buttons, so warnings with other buttons
        // are not counted as questions.
        return std::count(dialogs_.messageButtons.begin(), dialogs_.messageButtons.end(), MB_YESNO);
    }
};

TEST_F(TempFileTest, LoadShowsWindowsTemporaryFolderAndNoDeletion)
{
    // Each operating system gets its own fresh machine. The field shows the folder with a trailing
    // backslash, and the box starts unchecked.
    for (const char* os : {"win98", "nt4"}) {
        machine_.reset();
        machine(os);
        tuning::TempFileFrame& tf = frame();
        EXPECT_EQ(tf.Temppath->text(),
                  IsWindowsNT() ? QStringLiteral("C:\\TEMP\\") : QStringLiteral("C:\\WINDOWS\\TEMP\\"));
        EXPECT_FALSE(tf.ctemp->isChecked()) << os;
        EXPECT_EQ(tf.tflabel->text(), QStringLiteral("Label1"));
        window_.reset();
    }
}

// On Windows 98, turning deletion on asks once, writes C:\DELTEMP.BAT, and adds one call line to
// AUTOEXEC.BAT.
TEST_F(TempFileTest, Windows98BatchFileAndOneCallInAutoexec)
{
    machine();
    const std::string autoexec = hostText("AUTOEXEC.BAT");
    tuning::TempFileFrame& tf = frame();
    apply(tf, "C:\\WINDOWS\\TEMP\\", true);
    EXPECT_EQ(questions(), 1u); // turning the deletion on is asked
    EXPECT_EQ(hostText("DELTEMP.BAT"), kWindowsTempBatch);
    EXPECT_EQ(hostText("AUTOEXEC.BAT"), autoexec + "call C:\\DELTEMP.BAT\r\n");
    EXPECT_TRUE(tf.ctemp->isChecked());

    // Again, without the trailing backslash: the same files, nothing asked.
    apply(tf, "C:\\WINDOWS\\TEMP", true);
    // The count stays 1 and the call line is not doubled, so a trailing backslash does not make
    // the folder a different one.
    EXPECT_EQ(questions(), 1u);
    EXPECT_EQ(hostText("DELTEMP.BAT"), kWindowsTempBatch);
    EXPECT_EQ(hostText("AUTOEXEC.BAT"), autoexec + "call C:\\DELTEMP.BAT\r\n");

    // The next opening shows the deletion that the start-up files hold, so
    // pressing OK to change nothing keeps it.
    close();
    // The checked state comes from the start-up files, not from the earlier window.
    tuning::TempFileFrame& again = frame();
    EXPECT_TRUE(again.ctemp->isChecked());
    again.tfok->click();
    EXPECT_EQ(hostText("DELTEMP.BAT"), kWindowsTempBatch);

    // Unticked: the batch file only sets TMP and TEMP.
    apply(again, "C:\\WINDOWS\\TEMP", false);
    // Unticked, the DELTREE and MD lines go, while the call line in AUTOEXEC.BAT stays.
    EXPECT_EQ(hostText("DELTEMP.BAT"), "REM **WROTE TUNIX by TAVI\r\n"
                                       "SET TMP=C:\\WINDOWS\\TEMP\r\n"
                                       "SET TEMP=C:\\WINDOWS\\TEMP\r\n"
                                       "REM ------  TUNIX by TAVI\r\n");
    EXPECT_EQ(hostText("AUTOEXEC.BAT"), autoexec + "call C:\\DELTEMP.BAT\r\n");
    EXPECT_FALSE(again.ctemp->isChecked());
}

// Each case gives AUTOEXEC.BAT's text before OK (or deletes the file) and the text expected after
// it.
TEST_F(TempFileTest, CallLineOnALineOfItsOwn)
{
    struct Case {
        const char* what;
        std::optional<std::string> before; // nullopt: no AUTOEXEC.BAT
        std::string after;
    };
    const std::string call = "call C:\\DELTEMP.BAT\r\n";
    // A missing final CRLF is added before the call. A call already there, in any letter case, is
    // not repeated. The end-of-file mark is dropped. An empty or missing file ends up holding just
    // the call line.
    const Case cases[] = {
        {"no final line end", "@ECHO OFF\r\nPATH C:\\WINDOWS", "@ECHO OFF\r\nPATH C:\\WINDOWS\r\n" + call},
        {"called already, other case", "@ECHO OFF\r\nCALL c:\\deltemp.bat\r\n",
         "@ECHO OFF\r\nCALL c:\\deltemp.bat\r\n"},
        {"end-of-file mark", "@ECHO OFF\r\n\x1a", "@ECHO OFF\r\n" + call},
        {"empty", "", call},
        {"missing", std::nullopt, call},
    };
    for (const Case& c : cases) {
        machine_.reset();
        machine();
        if (c.before)
            setHostText("AUTOEXEC.BAT", *c.before);
        else
            winapi::DeleteFileA("C:\\AUTOEXEC.BAT");
        // The file is made read-only before OK, and the expected texts show the call line is still
        // written.
        winapi::SetFileAttributesA("C:\\AUTOEXEC.BAT", winapi::FILE_ATTRIBUTE_READONLY);
        apply(frame(), "C:\\WINDOWS\\TEMP", true);
        EXPECT_EQ(hostText("AUTOEXEC.BAT"), c.after) << c.what;
        window_.reset();
    }
}

// The folder is given with "..", which resolves to C:\My Temp. On Windows 98 C:\DELTEMP.BAT names
// it by its 8.3 name. On NT the batch file sits in C:\KIVORA and quotes the long name for RMDIR
// and MD.
TEST_F(TempFileTest, FolderWithABlankIsNamedSafely)
{
    struct Case {
        const char* os;
        const char* batch;
        std::string expected;
    };
    const Case cases[] = {
        // Real-mode DOS knows only 8.3 names, which hold no blanks.
        {"win98", "DELTEMP.BAT",
         "REM **WROTE TUNIX by TAVI\r\nDELTREE /Y C:\\MYTEMP~1\r\nMD C:\\MYTEMP~1\r\n"
         "SET TMP=C:\\MYTEMP~1\r\nSET TEMP=C:\\MYTEMP~1\r\nREM ------  TUNIX by TAVI\r\n"},
        {"nt4", "KIVORA/DELTEMP.BAT", "RMDIR /S /Q \"C:\\My Temp\"\r\nMD \"C:\\My Temp\"\r\n"},
    };
    for (const Case& c : cases) {
        machine_.reset();
        machine(c.os);
        // The folder must exist before it can be chosen.
        ASSERT_TRUE(winapi::CreateDirectoryA("C:\\My Temp", nullptr));
        apply(frame(), "C:\\My Documents\\..\\My Temp\\", true);
        EXPECT_EQ(hostText(c.batch), c.expected) << c.os;
        window_.reset();
    }
}

// Every folder here must be refused with exactly one "illegal directory" box captioned with the
// owner's title. No DELTEMP.BAT may be written, and no question may be asked for any of them.
TEST_F(TempFileTest, FoldersThatMustNotBeEmptiedAreRefused)
{
    machine();
    ASSERT_TRUE(winapi::CreateDirectoryA("C:\\My Documents\\Backups", nullptr));
    const char* refused[] = {
        "C:\\",
        "C:",
        "c:\\windows",
        "C:\\WINDOWS\\SYSTEM\\",
        "C:\\WINDOWS\\TEMP\\..",
        "C:\\KIVORA",
        "C:\\My Documents\\Backups", // the backup root
        "C:\\MYDOCU~1",              // holds the backup root
        "C:\\AUTOEXEC.BAT",          // a file
        "C:\\NOWHERE",
        "TEMP",
        "",
    };
    for (const char* folder : refused) {
        testing::AskBoxAnswerer answerer({0});
        // The window is built directly rather than through openOnTab, so that "C:\My
        // Documents\Backups" is its backup root.
        window_ = std::make_unique<tunix>(&owner_, "C:\\My Documents\\Backups", TunixLinks{});
        window_->TabStrip1->setCurrentIndex(2);
        apply(*window_->tempFiles, folder, true);
        ASSERT_EQ(answerer.seen().size(), 1u) << folder;
        EXPECT_TRUE(answerer.seen()[0].comment.startsWith(QStringLiteral("illegal directory"))) << folder;
        EXPECT_EQ(answerer.seen()[0].caption, owner_.windowTitle()) << folder;
        EXPECT_FALSE(winapi::FileExists("C:\\DELTEMP.BAT")) << folder;
        window_.reset();
    }
    EXPECT_EQ(questions(), 0u);
}

// Answering No to the first question writes neither file. Each later OK with deletion on asks
// again, one question per press, which makes three in total.
TEST_F(TempFileTest, AnsweringNoWritesNothing)
{
    machine();
    const std::string autoexec = hostText("AUTOEXEC.BAT");
    dialogs_.messageAnswers.push_back(IDNO);
    tuning::TempFileFrame& tf = frame();
    apply(tf, "C:\\WINDOWS\\TEMP", true);
    EXPECT_FALSE(winapi::FileExists("C:\\DELTEMP.BAT"));
    EXPECT_EQ(hostText("AUTOEXEC.BAT"), autoexec);
    // Moving the deletion to another folder is asked again.
    apply(tf, "C:\\WINDOWS\\TEMP", true);
    ASSERT_TRUE(winapi::CreateDirectoryA("C:\\SCRATCH", nullptr));
    apply(tf, "C:\\SCRATCH", true);
    EXPECT_EQ(questions(), 3u);
}

// On NT the batch file is written in C:\KIVORA, TEMP and TMP go into HKCU\Environment, and a Run
// value named deltemp starts the batch file. Unticked, the Run value is removed ("err": missing),
// the batch file keeps its lines, and only the first OK asked a question.
TEST_F(TempFileTest, WindowsNtRunEntryAndEnvironment)
{
    machine("nt4");
    tuning::TempFileFrame& tf = frame();
    apply(tf, "C:\\TEMP\\", true);
    EXPECT_EQ(hostText("KIVORA/DELTEMP.BAT"), "RMDIR /S /Q \"C:\\TEMP\"\r\nMD \"C:\\TEMP\"\r\n");
    EXPECT_EQ(RegGetString(kHkcu, "Environment", "TEMP"), "C:\\TEMP");
    EXPECT_EQ(RegGetString(kHkcu, "Environment", "TMP"), "C:\\TEMP");
    EXPECT_EQ(RegGetString(kHkcu, kRunKey, "deltemp"), "C:\\KIVORA\\DELTEMP.BAT");
    EXPECT_TRUE(tf.ctemp->isChecked());
    EXPECT_FALSE(winapi::FileExists("C:\\DELTEMP.BAT"));
    // Unticked: nothing starts the batch file, which keeps its lines.
    apply(tf, "C:\\TEMP", false);
    EXPECT_EQ(RegGetString(kHkcu, kRunKey, "deltemp"), "err");
    EXPECT_EQ(hostText("KIVORA/DELTEMP.BAT"), "RMDIR /S /Q \"C:\\TEMP\"\r\nMD \"C:\\TEMP\"\r\n");
    EXPECT_FALSE(tf.ctemp->isChecked());
    EXPECT_EQ(questions(), 1u);
}

TEST_F(TempFileTest, ClickingTheFolderOpensTheFolderChooser)
{
    tuning::TempFileFrame& tf = frame();
    // Queued answers for the folder chooser: the first click picks C:\My Documents; nullopt makes
    // the second click a cancel, which leaves the field unchanged.
    dialogs_.folders = {std::string("C:\\My Documents"), std::nullopt};
    QTest::mouseClick(tf.Temppath, Qt::LeftButton);
    EXPECT_EQ(tf.Temppath->text(), QStringLiteral("C:\\My Documents"));
    QTest::mouseClick(tf.Temppath, Qt::LeftButton); // cancelled
    EXPECT_EQ(tf.Temppath->text(), QStringLiteral("C:\\My Documents"));
    // Both clicks open the chooser with the same title.
    EXPECT_EQ(dialogs_.folderTitles, (std::vector<QString>{QStringLiteral("Select BuckUp Directory"),
                                                           QStringLiteral("Select BuckUp Directory")}));
}

} // namespace
} // namespace kivora
