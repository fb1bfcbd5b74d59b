// The registry rebuild on the program's side: scheduling (SetRegfix), the
// menu command's questions, and the finish (EndRegfix) on a machine folder.
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "dialogs/StandardDialogs.h"
#include "restore/regfix.h"
#include "winsim/api/Files.h"

#include <QWidget>

#include <cstdlib>
#include <filesystem>

namespace kivora {
namespace {

using testing::AskBoxAnswerer;
using testing::ScriptedDialogs;

// Each test runs on a fresh simulated machine with the clock pinned, so every date the code writes
// can be checked.
class RegfixTest : public testing::MainWindowFixture {
protected:
    QWidget owner;
    void SetUp() override
    {
        // The final 1 makes the pinned time replace any WINSIM_NOW already set, and TearDown
        // unsets it again so later tests get the normal clock.
        setenv("WINSIM_NOW", "2024-05-01 10:00", 1);
        machine();
        SetCurrentIniFile(testing::kSettingsFile);
        // The owner's title becomes the caption of the finish box, which is checked further down.
        owner.setWindowTitle(QStringLiteral("Kivora ver3"));
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        unsetenv("WINSIM_NOW");
    }
    bool exists(const std::string& path) { return winapi::FileExists(path); }
    // Returns three characters in R, H, S order with '-' for each flag that is not set, for
    // example "-H-" for a hidden-only file, or "missing" when the file has no attributes.
    std::string attributes(const std::string& path)
    {
        const auto a = winapi::GetFileAttributesA(path.c_str());
        if (a == winapi::INVALID_FILE_ATTRIBUTES)
            return "missing";
        std::string flags;
        flags += (a & winapi::FILE_ATTRIBUTE_READONLY) ? 'R' : '-';
        flags += (a & winapi::FILE_ATTRIBUTE_HIDDEN) ? 'H' : '-';
        flags += (a & winapi::FILE_ATTRIBUTE_SYSTEM) ? 'S' : '-';
        return flags;
    }
    // ReadIni reads the current ini file, so the settings file is swapped out only for this one
    // read and then restored, which keeps later ReadIni calls on the program's settings.
    std::string iniOf(const std::string& file, const char* section, const char* key)
    {
        const std::string settings = CurrentIniFile();
        SetCurrentIniFile(file);
        const std::string value = ReadIni(section, key);
        SetCurrentIniFile(settings);
        return value;
    }
    std::string text(const std::string& path) { return winapi::ReadTextFile(path).value_or("missing"); }
};

TEST_F(RegfixTest, SchedulingSavesTheStartupFilesAndStopsAtDos)
{
    const std::string autoexec = text("C:\\AUTOEXEC.BAT");
    const std::string config = text("C:\\CONFIG.SYS");
    const std::string msdos = text("C:\\MSDOS.SYS");
    // The test starts with MSDOS.SYS read-only, hidden and system, so the check on the saved copy
    // below can tell whether those attributes were kept.
    ASSERT_EQ(attributes("C:\\MSDOS.SYS"), "RHS");

    EXPECT_TRUE(SetRegfix(&owner));

    EXPECT_EQ(text("C:\\msdos.rb_"), msdos);
    EXPECT_EQ(text("C:\\autoexec.rb_"), autoexec);
    EXPECT_EQ(text("C:\\config.rb_"), config);
    // Scheduling clears every attribute on the three live start-up files, leaving them open to be
    // rewritten.
    for (const char* live : {"C:\\MSDOS.SYS", "C:\\AUTOEXEC.BAT", "C:\\CONFIG.SYS"})
        EXPECT_EQ(attributes(live), "---") << live;
    // MSDOS.SYS is read as an ini file: only BootGUI and Logo are set to 0, and every other option
    // stays as it was.
    EXPECT_EQ(iniOf("C:\\MSDOS.SYS", "Options", "BootGUI"), "0");
    EXPECT_EQ(iniOf("C:\\MSDOS.SYS", "Options", "Logo"), "0");
    EXPECT_EQ(iniOf("C:\\MSDOS.SYS", "Options", "BootMulti"), "1"); // the rest stays
    // The dummy AUTOEXEC.BAT runs SCANREG.EXE /FIX and then WIN, with REM lines telling the user
    // to rename AUTOEXEC.RB_ if the rebuild fails.
    EXPECT_EQ(text("C:\\AUTOEXEC.BAT"), "REM  This file is Dumy AUTOEXEC.BAT\r\n"
                                        "REM  IF ther is AUTOEXEC.RB_ file\r\n"
                                        "REM  May be error in Rebuilding Registry\r\n"
                                        "REM  Rename AUTOEXEC.RB_ to AUTOEXEC.BAT\r\n"
                                        "SCANREG.EXE /FIX\r\n\r\nWIN\r\n");
    EXPECT_EQ(text("C:\\CONFIG.SYS"), "REM  This file is Dumy CONFIG.SYS\r\n"
                                      "REM  IF ther is CONFIG.RB_ file\r\n"
                                      "REM  May be error in Rebuilding Registry\r\n"
                                      "REM  Rename CONFIG.RB_ to CONFIG.SYS\r\n");
    // Quoted, so that a program folder with a blank still names the program.
    EXPECT_EQ(RegGetString(winapi::HKEY_LOCAL_MACHINE, kRunOnceKey, "Kivora"), "\"C:\\KIVORA\\Kivora\" /regfix");
    // The saved copies carry the attributes the live files had.
    EXPECT_EQ(attributes("C:\\msdos.rb_"), "RHS");
    // The recorded size is the file length in whole kilobytes, rounded down, so 150000 bytes would
    // be recorded as 146.
    const auto userBytes = winapi::FileLength("C:\\WINDOWS\\USER.DAT");
    ASSERT_TRUE(userBytes);
    EXPECT_EQ(ReadIni("size", "user"), std::to_string(*userBytes / 1024));
    // "no ent" is what ReadIni returns for an absent key, so this check only shows the system
    // hive's size was recorded.
    EXPECT_NE(ReadIni("size", "system"), "no ent");
}

TEST_F(RegfixTest, SchedulingTwiceChangesNothingMore)
{
    ASSERT_TRUE(SetRegfix(&owner));
    const std::string savedMsdos = text("C:\\msdos.rb_");
    const std::string dummy = text("C:\\AUTOEXEC.BAT");
    winapi::WriteTextFile("C:\\AUTOEXEC.BAT", "changed\r\n");
    winapi::SetFileAttributesA("C:\\MSDOS.SYS", winapi::FILE_ATTRIBUTE_HIDDEN);
    // A second scheduling with copies already saved leaves those copies and the current
    // AUTOEXEC.BAT untouched, yet it still clears MSDOS.SYS's attributes.
    EXPECT_TRUE(SetRegfix(&owner));
    EXPECT_EQ(text("C:\\msdos.rb_"), savedMsdos); // not overwritten with the dummy state
    EXPECT_EQ(text("C:\\AUTOEXEC.BAT"), "changed\r\n");
    EXPECT_EQ(attributes("C:\\MSDOS.SYS"), "---"); // the attributes are cleared first
    (void)dummy;
}

TEST_F(RegfixTest, BootDirectoryFromBootdirOrBootHost)
{
    struct Case {
        const char* bootdir;  // nullptr: value missing
        const char* bootHost; // nullptr: value missing
        std::optional<std::string> expected;
    };
    // bootHost is used only when it is a bare drive root such as "H:\\"; "H:", "H:\\X" and "err"
    // all fall back to bootdir, and with both values missing there is no boot directory at all.
    const Case cases[] = {
        {"C:\\", nullptr, "C:\\"},        {"C:\\", "H:\\", "H:\\"}, {"C:\\", "H:", "C:\\"},
        {"C:\\", "H:\\X", "C:\\"},        {"C:\\", "err", "C:\\"},  {nullptr, "D:\\", "D:\\"},
        {nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        // Both values are deleted before each case, so no value set by an earlier case leaks into
        // the next one.
        RegDeleteValue(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootdir");
        RegDeleteValue(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootHost");
        if (c.bootdir)
            RegSetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootdir", c.bootdir);
        if (c.bootHost)
            RegSetString(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootHost", c.bootHost);
        EXPECT_EQ(RegfixBootDirectory(), c.expected)
            << (c.bootdir ? c.bootdir : "-") << " / " << (c.bootHost ? c.bootHost : "-");
    }
}

TEST_F(RegfixTest, MissingBootdirSchedulesNothingAndSaysWhy)
{
    RegDeleteValue(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "bootdir");
    RegDeleteValue(winapi::HKEY_LOCAL_MACHINE, kSetupKey, "BootHost");
    const std::string autoexec = text("C:\\AUTOEXEC.BAT");
    AskBoxAnswerer answerer({0});
    // Without a boot directory, scheduling fails with a single box that names bootdir.
    EXPECT_FALSE(SetRegfix(&owner));
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_TRUE(answerer.seen()[0].comment.contains(QStringLiteral("bootdir")));
    EXPECT_EQ(text("C:\\AUTOEXEC.BAT"), autoexec);
    EXPECT_FALSE(exists("C:\\msdos.rb_"));
    // Besides the plain name, no copy is made under a name starting with "err", so the lookup's
    // failure text never becomes part of a path.
    EXPECT_FALSE(exists("C:\\errmsdos.rb_"));
    // RegGetString returns "err" for an absent value, so the RunOnce entry was never written.
    EXPECT_EQ(RegGetString(winapi::HKEY_LOCAL_MACHINE, kRunOnceKey, "Kivora"), "err");
}

TEST_F(RegfixTest, FinishPutsTheFilesBackAndShowsTheSizes)
{
    const std::string autoexec = text("C:\\AUTOEXEC.BAT");
    const std::string msdos = text("C:\\MSDOS.SYS");
    ASSERT_TRUE(SetRegfix(&owner));
    // The recorded user size is set to 1 so the old side of the finish box's comparison is known.
    WriteIni("size", "user", "1");

    AskBoxAnswerer answerer({0});
    EndRegfix(&owner);

    EXPECT_EQ(text("C:\\AUTOEXEC.BAT"), autoexec);
    EXPECT_EQ(text("C:\\MSDOS.SYS"), msdos);
    for (const char* saved : {"C:\\msdos.rb_", "C:\\autoexec.rb_", "C:\\config.rb_"})
        EXPECT_FALSE(exists(saved)) << saved;
    // Each file gets back the attributes it had: MSDOS.SYS is protected again.
    EXPECT_EQ(attributes("C:\\MSDOS.SYS"), "RHS");
    EXPECT_EQ(attributes("C:\\AUTOEXEC.BAT"), "---");
    EXPECT_EQ(attributes("C:\\CONFIG.SYS"), "---");
    // Only the date and the minute are compared, because the pinned clock keeps running and the
    // seconds vary.
    EXPECT_EQ(ReadIni("RegFix", "do").rfind("2024/05/01 10:00:", 0), 0u); // the pinned clock runs on
    ASSERT_EQ(answerer.seen().size(), 1u);
    const auto& box = answerer.seen()[0];
    const std::string userNow = std::to_string(*winapi::FileLength("C:\\WINDOWS\\USER.DAT") / 1024);
    // The finish box starts with the recorded size followed by the current size in kilobytes, for
    // example "user.dat=1kbyte > 146kbyte".
    const QString expected = QStringLiteral("user.dat=1kbyte > %1kbyte\r\n").arg(QString::fromStdString(userNow));
    EXPECT_TRUE(box.comment.startsWith(expected)) << box.comment.toStdString();
    EXPECT_TRUE(box.comment.endsWith(QStringLiteral("\r\nIf you need  japanese mode DOSprompt\r\nReboot WINDOWS")));
    EXPECT_EQ(box.caption, QStringLiteral("Kivora ver3"));
    // The finish box is an OK-only notice with no second button.
    EXPECT_FALSE(box.secondButtonShown);
}

// "regfix" on the command line with nothing pending is no rebuild: nothing
// is recorded as one.
TEST_F(RegfixTest, FinishWithNothingPendingRecordsNoRebuild)
{
    const std::string autoexec = text("C:\\AUTOEXEC.BAT");
    AskBoxAnswerer answerer({0});
    EndRegfix(&owner);
    EXPECT_EQ(text("C:\\AUTOEXEC.BAT"), autoexec);
    // With nothing pending, no rebuild date is stored, and the box shows the missing size as the
    // literal "no ent".
    EXPECT_EQ(ReadIni("RegFix", "do"), "no ent");
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_TRUE(answerer.seen()[0].comment.startsWith(QStringLiteral("user.dat=no entkbyte > ")));
}

// A start-up file that cannot be saved (a read-only leftover copy) stops
// the scheduling before any live file changes; the user is told.
TEST_F(RegfixTest, ASaveThatFailsChangesNothing)
{
    const std::string autoexec = text("C:\\AUTOEXEC.BAT");
    const std::string msdos = text("C:\\MSDOS.SYS");
    winapi::WriteTextFile("C:\\autoexec.rb_", "stale copy\r\n");
    // A read-only copy left from an earlier run makes saving AUTOEXEC.BAT fail before anything
    // else is written.
    winapi::SetFileAttributesA("C:\\autoexec.rb_", winapi::FILE_ATTRIBUTE_READONLY);
    AskBoxAnswerer answerer({0, 0});
    EXPECT_FALSE(SetRegfix(&owner));
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_TRUE(answerer.seen()[0].comment.contains(QStringLiteral("autoexec.rb_")))
        << answerer.seen()[0].comment.toStdString();
    EXPECT_EQ(text("C:\\AUTOEXEC.BAT"), autoexec);
    EXPECT_EQ(text("C:\\MSDOS.SYS"), msdos);
    EXPECT_EQ(attributes("C:\\MSDOS.SYS"), "RHS");
    EXPECT_FALSE(exists("C:\\msdos.rb_")); // not left pending
    EXPECT_EQ(text("C:\\autoexec.rb_"), "stale copy\r\n");
    EXPECT_EQ(RegGetString(winapi::HKEY_LOCAL_MACHINE, kRunOnceKey, "Kivora"), "err");

    // The menu command asks no restart question for a rebuild not scheduled.
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {IDOK};
    // The menu command reports the same save failure and returns false, adding just one box in all
    // and asking no restart question.
    EXPECT_FALSE(RestructCommand(&owner));
    EXPECT_EQ(answerer.seen().size(), 2u);
    EXPECT_EQ(stateRecord("restart.log").find("ExitWindowsEx"), std::string::npos);
}

TEST_F(RegfixTest, FinishNamesASavedFileItCouldNotPutBackAndKeepsIt)
{
    ASSERT_TRUE(SetRegfix(&owner));
    // A folder where CONFIG.SYS belongs: the saved copy cannot be copied back.
    winapi::DeleteFileA("C:\\CONFIG.SYS");
    // A folder with the same name means the saved CONFIG.SYS copy has nowhere to be copied back
    // to.
    winapi::CreateDirectoryA("C:\\CONFIG.SYS", nullptr);
    AskBoxAnswerer answerer({0, 0});
    EndRegfix(&owner);
    // The box naming the file that could not be put back comes first, and the usual size box still
    // follows it.
    ASSERT_EQ(answerer.seen().size(), 2u);
    EXPECT_TRUE(answerer.seen()[0].comment.contains(QStringLiteral("C:\\config.rb_")))
        << answerer.seen()[0].comment.toStdString();
    EXPECT_TRUE(exists("C:\\config.rb_"));
    EXPECT_FALSE(exists("C:\\msdos.rb_")); // the others went back
    EXPECT_TRUE(answerer.seen()[1].comment.startsWith(QStringLiteral("user.dat=")));
}

TEST_F(RegfixTest, MenuCommandQuestions)
{
    struct Case {
        int firstAnswer;   // the standard message box: IDOK or IDCANCEL
        int restartButton; // the restart question: 0 OK, 1 Cancel, -1 left to its timer
        bool scheduled;
        bool restart;
    };
    // Cancel schedules nothing; OK followed by Cancel or by a timeout schedules without
    // restarting; and only OK followed by OK restarts Windows.
    const Case cases[] = {
        {IDCANCEL, 0, false, false},
        {IDOK, 1, true, false},
        {IDOK, -1, true, false},
        {IDOK, 0, true, true},
    };
    for (const auto& c : cases) {
        // Each case rebuilds the machine and sets language 0, so it starts with nothing scheduled
        // and the English text applies.
        machine_.reset();
        machine();
        SetCurrentIniFile(testing::kSettingsFile);
        SetLanguageSetting(0);
        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {c.firstAnswer};
        AskBoxAnswerer answerer({c.restartButton});
        // RestructCommand returns true only when the restart is actually carried out.
        EXPECT_EQ(RestructCommand(&owner), c.restart);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(
            dialogs.messages[0],
            QStringLiteral("has not been Restruct yet.\r\nDo you do Restruct of REGISTRY when it starts next time?"));
        EXPECT_EQ(dialogs.messageTitles[0], QStringLiteral("Kivora"));
        EXPECT_EQ(dialogs.messageButtons[0], MB_OKCANCEL);
        EXPECT_EQ(exists("C:\\msdos.rb_"), c.scheduled);
        EXPECT_EQ(answerer.seen().size(), c.scheduled ? 1u : 0u);
        if (c.scheduled) {
            EXPECT_EQ(answerer.seen()[0].comment, QStringLiteral("***     RESTART NOW?      ***"));
            EXPECT_EQ(answerer.seen()[0].caption, QStringLiteral("Reboot"));
        }
        // A restart is detected by its ExitWindowsEx line in the machine's restart log.
        EXPECT_EQ(stateRecord("restart.log").find("ExitWindowsEx") != std::string::npos, c.restart);
    }
}

// The date of the last rebuild reads as one sentence with the text after it:
// directly in Japanese, with a blank between the date and the words in English.
TEST_F(RegfixTest, MenuCommandShowsTheLastRebuild)
{
    struct Case {
        int language;
        QString message;
    };
    const Case cases[] = {
        {1, QStringLiteral("2024/04/01 09:00:00に再構築しています。\r\n次回起動時に、レジストリの再構築をしますか。")},
        {0,
         QStringLiteral("2024/04/01 09:00:00 Restruct is being \r\nDo you do Restruct of REGISTRY when it starts next "
                        "time?")},
    };
    // The earlier rebuild date is stored once before the loop, so both language cases put it in
    // front of their question.
    WriteIni("RegFix", "do", "2024/04/01 09:00:00");
    for (const auto& c : cases) {
        SetLanguageSetting(c.language);
        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {IDCANCEL};
        RestructCommand(&owner);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], c.message) << "language " << c.language;
    }
}

TEST_F(RegfixTest, NotOnWindowsNt)
{
    machine_.reset();
    machine("nt4", "en");
    SetCurrentIniFile(testing::kSettingsFile);
    ScriptedDialogs dialogs;
    // On NT the menu command refuses with a plain OK message box, while SetRegfix, called
    // directly, refuses through an ask box captioned "Kivora".
    EXPECT_FALSE(RestructCommand(&owner));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Not Support WindowsNT"));
    EXPECT_EQ(dialogs.messageButtons[0], MB_OK);
    AskBoxAnswerer answerer({0});
    EXPECT_FALSE(SetRegfix(&owner));
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].comment, QStringLiteral("Not Support WindowsNT"));
    EXPECT_EQ(answerer.seen()[0].caption, QStringLiteral("Kivora"));
}

// Started by Windows with "regfix": the rebuild is finished, the window never shown.
TEST_F(RegfixTest, ProgramStartedWithRegfixFinishesAndEnds)
{
    const std::string autoexec = text("C:\\AUTOEXEC.BAT");
    ASSERT_TRUE(SetRegfix(&owner));
    RegDeleteValue(winapi::HKEY_LOCAL_MACHINE, kRunOnceKey, "Kivora"); // Windows took it off when it started it
    AskBoxAnswerer answerer({0});
    // Started with /regfix, the program finishes the pending rebuild, ends, and never shows its
    // window.
    kivoraMain& w = load("C:\\KIVORA\\Kivora /regfix");
    EXPECT_EQ(outcome_, kivoraMain::LoadOutcome::End);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(text("C:\\AUTOEXEC.BAT"), autoexec);
    EXPECT_EQ(setting("RegFix", "do").rfind("2024/05/01 10:00:", 0), 0u); // the pinned clock runs on
    EXPECT_EQ(setting("auto", "languege"), "no ent");                     // the main window's settings are not saved
    EXPECT_EQ(answerer.seen().size(), 1u);
}

TEST_F(RegfixTest, RestartFromTheMainWindowEndsWithoutSaving)
{
    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {IDOK};
    AskBoxAnswerer answerer({0});
    kivoraMain& w = load();
    // IDOK schedules the rebuild and button 0 agrees to restart, so the program ends at once
    // without saving its settings.
    w.rstrct->trigger();
    EXPECT_TRUE(w.programEnded());
    EXPECT_TRUE(ended_);
    EXPECT_EQ(setting("auto", "languege"), "no ent");
    EXPECT_NE(stateRecord("restart.log").find("ExitWindowsEx"), std::string::npos);
}

} // namespace
} // namespace kivora
