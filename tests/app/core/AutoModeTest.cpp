// The automatic modes from the command line and the settings, with the
// machine's clock pinned and the program's waits shortened.
#include "app/core/MainWindowFixture.h"
#include "core/InstanceLock.h"
#include "platform/Timing.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kivora {
namespace {

class AutoModeTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        setenv("WINSIM_NOW", "2024-05-01 10:00", 1);
        machine();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        unsetenv("WINSIM_NOW");
    }
    // The set of 2024-05-01 10:00 in the program folder, the default root.
    bool setWritten() { return std::filesystem::is_directory(machine().drive('C') / "KIVORA" / "BkCB4CD8"); }
    // Longer than the backup wait and the end delay (5 s each, shortened).
    void waitPastTheTimers()
    {
        waitFor([] { return false; }, 400);
    }
};

TEST_F(AutoModeTest, AutoCloseRunsOneBackupThenEnds)
{
    QString reported;
    load("/auto /close");
    QObject::connect(window_.get(), &kivoraMain::backupSetWritten, [&](const QString& path) { reported = path; });
    EXPECT_TRUE(window_->autotimer.isActive());
    ASSERT_TRUE(waitFor([this] { return ended_; }));
    EXPECT_TRUE(setWritten());
    EXPECT_EQ(reported, QStringLiteral("C:\\KIVORA\\BkCB4CD8"));
    EXPECT_FALSE(window_->autotimer.isActive());
    // The unload saved the settings on the way out.
    EXPECT_EQ(setting("auto", "languege"), "1");
}

TEST_F(AutoModeTest, CommandLinesThatDoNotEndTheProgram)
{
    struct Case {
        const char* commandLine;
        bool backup;
    };
    const Case cases[] = {{"/nop", false}, {"/AUTO", true}, {"/REGFIX", false}, {"", false}};
    for (const auto& c : cases) {
        machine_.reset();
        machine();
        load(c.commandLine);
        EXPECT_EQ(outcome_, kivoraMain::LoadOutcome::Show) << c.commandLine;
        waitPastTheTimers();
        EXPECT_EQ(setWritten(), c.backup) << c.commandLine;
        EXPECT_FALSE(ended_) << c.commandLine;
        EXPECT_FALSE(window_->autotimer.isActive()) << c.commandLine;
        window_.reset();
    }
}

TEST_F(AutoModeTest, AutorunTickedRunsWithoutCommandLine)
{
    struct Case {
        const char* autoClose;
        bool ends;
    };
    for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
        machine_.reset();
        setSetting("auto", "autorun", "1");
        setSetting("auto", "autoclose", c.autoClose);
        load();
        ASSERT_TRUE(waitFor([this] { return setWritten(); })) << "autoclose=" << c.autoClose;
        waitPastTheTimers();
        EXPECT_EQ(ended_, c.ends) << "autoclose=" << c.autoClose;
        window_.reset();
    }
}

TEST_F(AutoModeTest, TimerWaitsWhileNeitherAutoNorAutorun)
{
    setSetting("auto", "autorun", "1");
    load();
    window_->Autorun->setChecked(false); // before the first tick
    waitPastTheTimers();
    EXPECT_FALSE(setWritten());
    EXPECT_TRUE(window_->autotimer.isActive()); // asks again at its next tick
}

// An unattended run tells a script whether it made a backup: a run that
// failed, and a second copy that ends at once, end with status 1.
TEST_F(AutoModeTest, ExitStatusSaysWhetherABackupWasMade)
{
    load("/auto /close");
    ASSERT_TRUE(waitFor([this] { return ended_; }));
    EXPECT_EQ(window_->exitStatus(), 0);
    window_.reset();

    machine_.reset();
    machine();
    std::ofstream(machine().drive('C') / "KIVORA" / "BkCB4CD8") << "a file where the set folder goes";
    QStringList told;
    ended_ = false;
    load("/auto /close");
    QObject::connect(window_.get(), &kivoraMain::backupFailed,
                     [&](const QString&, const QStringList& problems) { told = problems; });
    ASSERT_TRUE(waitFor([this] { return ended_; }));
    EXPECT_EQ(window_->exitStatus(), 1);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told[0].contains("BkCB4CD8"));
    window_.reset();

    // Another copy runs: this one ends at once, silently, having made nothing.
    struct Case {
        const char* commandLine;
        int status;
    };
    for (const Case& c : {Case{"/auto /close", 1}, Case{"/auto", 1}, Case{"", 0}}) {
        machine_.reset();
        machine();
        auto first = InstanceLock::acquire();
        ASSERT_TRUE(first);
        load(c.commandLine);
        EXPECT_EQ(outcome_, kivoraMain::LoadOutcome::End) << c.commandLine;
        EXPECT_EQ(window_->exitStatus(), c.status) << c.commandLine;
        EXPECT_FALSE(setWritten());
        window_.reset();
    }
}

TEST_F(AutoModeTest, BackupWaitIsFixedAtLoad)
{
    setSetting("auto", "slider2", "9"); // 10 seconds
    load("/auto");
    EXPECT_EQ(window_->autotimer.interval(), ScaledInterval(10000));
    window_->autotimer.stop();
}

} // namespace
} // namespace kivora

namespace kivora {
namespace {

// The right button on the list of backup sets pops up the set menu and
// leaves the selection as it was.
TEST_F(AutoModeTest, RightClickOnBackupSetsKeepsTheSelection)
{
    kivoraMain& w = load();
    w.cmndBK->click();
    ASSERT_TRUE(setWritten());
    std::filesystem::create_directory(machine().drive('C') / "KIVORA" / "BkCB4C00");
    w.setBackupRoot("C:\\");
    w.setBackupRoot("C:\\KIVORA"); // the list is read again
    ASSERT_EQ(w.backuped->count(), 2);
    w.backuped->setCurrentRow(0);
    bool popped = false;
    QTimer::singleShot(50, [&popped] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            popped = true;
            menu->close();
        }
    });
    const QRect second = w.backuped->visualItemRect(w.backuped->item(1));
    QTest::mousePress(w.backuped->viewport(), Qt::RightButton, {}, second.center());
    EXPECT_TRUE(popped);
    EXPECT_EQ(w.backuped->currentRow(), 0);
}

} // namespace
} // namespace kivora
