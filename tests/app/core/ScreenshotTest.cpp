// Pictures of the main window's three views in both languages, on a
// Japanese and an English Windows 98 and on Windows NT, and of the message
// boxes with the program's texts, for looking at by eye. Written only when
// asked for with KIVORA_SCREENSHOTS: "1" writes to tests/app/screenshots/
// (not kept in git), any other value names the folder.
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "backup/DoBackupNT.h"
#include "backup/msgform.h"
#include "core/AdBanner.h"
#include "dialogs/HMSGform.h"
#include "platform/TaskDesk.h"
#include "platform/TestDesk.h"
#include "restore/Frmrestor.h"
#include "winsim/api/Files.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTabWidget>

#include <QPixmap>

#include <cstdlib>
#include <filesystem>

namespace kivora {
namespace {

class ScreenshotTest : public testing::MainWindowFixture {
protected:
    // The folder that save writes into, set in SetUp from KIVORA_SCREENSHOTS.
    std::filesystem::path folder;
    void SetUp() override
    {
        const char* asked = std::getenv("KIVORA_SCREENSHOTS");
        // Without the variable the test is skipped before any folder is made, so ordinary runs
        // write nothing.
        if (!asked)
            GTEST_SKIP() << "set KIVORA_SCREENSHOTS=1 (or a folder) to write the pictures";
        // For "1" the path is built from this source file: two parent_path steps from
        // tests/app/core/ScreenshotTest.cpp give tests/app, and screenshots goes under that.
        folder =
            std::string(asked) == "1"
                ? std::filesystem::absolute(std::filesystem::path(__FILE__)).parent_path().parent_path() / "screenshots"
                : std::filesystem::path(asked);
        std::filesystem::create_directories(folder);
    }
    // Grabs the widget as it is drawn at that moment and writes name.png into folder. A null
    // picture or a failed write fails the test, but ASSERT only returns from save, so the caller
    // goes on to its next picture.
    void save(QWidget& widget, const std::string& name)
    {
        const QPixmap picture = widget.grab();
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.save(QString::fromStdString((folder / (name + ".png")).string())));
    }
    // The window is dropped before the machine it runs on, and then a new machine is made in the
    // given language.
    void useMachine(const std::string& os, const std::string& language)
    {
        window_.reset();
        machine_.reset();
        machine(os, language);
        // The language the machine's own code page can show.
        setSetting("auto", "languege", language == "ja" ? "1" : "0");
        // Both the stored key and the live language setting are set, so the first view drawn
        // already uses the language the machine can show.
        SetLanguageSetting(language == "ja" ? 1 : 0);
    }
};

TEST_F(ScreenshotTest, ViewsInBothLanguages)
{
    struct Machine {
        const char* os;
        const char* language;
        const char* name;
    };
    // Three machines; the Windows NT one starts in English only.
    for (const Machine& m :
         {Machine{"win98", "ja", "ja98"}, Machine{"win98", "en", "en98"}, Machine{"nt4", "en", "nt4"}}) {
        useMachine(m.os, m.language);
        kivoraMain& w = load();
        // With the timer stopped, it cannot fire between the grabs of one round.
        w.CMframe->TimerCM.stop();
        // Two rounds, with the language read from LanguageSetting at the top of each. The lung
        // trigger at the end of a round is what changes it, so every machine should get pictures
        // in both languages.
        for (int round = 0; round < 2; ++round) {
            const std::string language = LanguageSetting() == 1 ? "ja" : "en";
            const std::string prefix = std::string(m.name) + "-";
            w.dtl_Click();
            save(w, prefix + "detail-" + language);
            w.smpl_Click();
            save(w, prefix + "simple-" + language);
            w.mr_Click();
            save(w, prefix + "more-" + language);
            w.dtl_Click();
            // Pages 1 to 3 of the detail tabs. Page 0 is the plain detail picture already taken,
            // and index 0 is set back before the language changes.
            for (int page = 1; page < 4; ++page) {
                w.TabStrip1->setCurrentIndex(page);
                save(w, prefix + "detail-" + language + "-page" + std::to_string(page));
            }
            w.TabStrip1->setCurrentIndex(0);
            w.lung->trigger();
        }
    }
    // The banner with a picture.
    kivoraMain& w = *window_;
    // window_ is still the last machine's window, the English nt4 one. After its two triggers of
    // lung it is back in the language it started with, if each trigger switches once.
    w.dtl_Click();
    // Two calls by hand, with the timer still stopped, bring the banner to the state the file name
    // records.
    w.CMframe->SetCM();
    w.CMframe->SetCM();
    save(w, "detail-banner-state2");
}

TEST_F(ScreenshotTest, MessageBoxes)
{
    struct Box {
        const char* name;
        const char* language; // the machine's
        QString comment;
        QString caption;
        QString second;
    };
    // The same text goes to both languages; only the machine's language differs between the two
    // boxes.
    const QString rebuildResult = QStringLiteral("user.dat=1024kbyte > 1012kbyte\r\nsystem.dat=2688kbyte > "
                                                 "2650kbyte\r\nIf you need  japanese mode DOSprompt\r\nReboot WINDOWS");
    const Box boxes[] = {
        {"restart-en", "en", QStringLiteral("***     RESTART NOW?      ***"), QStringLiteral("Reboot"),
         QStringLiteral("Cancel")},
        {"restart-ja", "ja", QStringLiteral("***     直ちに再起動しますか。？      ***"), QStringLiteral("Reboot"),
         QStringLiteral("Cancel")},
        {"rebuild-result-en", "en", rebuildResult, QString(), QString()},
        {"rebuild-result-ja", "ja", rebuildResult, QString(), QString()},
        {"function-file-ja", "ja", QStringLiteral("設定ファイルが不正です。\r\n（Funcdate.ssd)"), QString(), QString()},
        {"not-nt-en", "en", QStringLiteral("Not Support WindowsNT"), QStringLiteral("Kivora"), QString()},
    };
    // Each box gets a fresh win98 machine in its language. An empty caption falls back to the
    // owner's title, and an empty second leaves the second button without text.
    for (const Box& b : boxes) {
        useMachine("win98", b.language);
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("Kivora ver3"));
        HMSGform box(&owner);
        box.setRequest(b.comment, b.caption.isEmpty() ? owner.windowTitle() : b.caption, QStringLiteral("OK"),
                       b.second);
        box.show();
        save(box, std::string("hmsgform-") + b.name);
        box.close();
    }
    msgform completion(nullptr);
    // The timer is stopped before show, so it cannot act on the box between show and the grab.
    completion.Timer1.stop();
    completion.show();
    save(completion, "msgform");
    completion.close();
}

// On Windows NT: the files page with "Repair files", and the messages the
// run shows when the repair tool cannot be started or does not end, in both
// languages.
TEST_F(ScreenshotTest, WindowsNTRunInBothLanguages)
{
    // Four runs: in each language, once with a repair tool that cannot start and once with one
    // that never ends.
    for (const char* language : {"ja", "en"}) {
        for (const char* tool : {"not-started", "not-ended"}) {
            window_.reset();
            machine_.reset();
            machine("nt4", language);
            setSetting("auto", "languege", std::string(language) == "ja" ? "1" : "0");
            setSetting("auto", "check2", "1");
            setSetting("auto", "showmessege", "0");
            TestDesk desk;
            // For "not-started" the start returns 0 and makes no task. Otherwise it makes a task
            // with a window titled like the repair tool, and the task is never ended.
            desk.onStart = [&](const std::string&, int) {
                if (std::string(tool) == "not-started")
                    return 0L;
                const long task = desk.addTask(); // its window stays and it never ends
                desk.addWindow(task, "Repair Disk Utility");
                return task;
            };
            // SetDesk hands back the desk it replaces, and that desk is put back at the end of
            // each pass.
            TaskDesk* before = SetDesk(&desk);
            // The limit is set before the run and back to 0 at the end of the pass, so it does not
            // carry over to later tests.
            backup::SetRepairToolTimeLimit(300);
            kivoraMain& w = load();
            w.CMframe->TimerCM.stop();
            w.dtl_Click();
            w.TabStrip1->setCurrentIndex(0);
            save(w, std::string("nt-files-") + language);

            bool shot = false;
            QTimer poll;
            // The poll can only fire while the click's run turns the event loop, as a modal box
            // does. The shot flag keeps it to one picture per run. Clicking the box's first button
            // then lets the run go on so the click returns.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<HMSGform*>(window); box && box->isVisible() && !shot) {
                        shot = true;
                        save(*box, std::string("nt-repair-tool-") + tool + "-" + language);
                        box->Command1[0]->click();
                    }
            });
            poll.start(10);
            w.cmndBK->click();
            poll.stop();
            EXPECT_TRUE(shot);
            backup::SetRepairToolTimeLimit(0);
            SetDesk(before);
        }
    }
}

// The restore window on a set of each language's machine, its first entry ticked.
TEST_F(ScreenshotTest, RestoreWindow)
{
    for (const char* language : {"ja", "en"}) {
        machine_.reset();
        machine("win98", language);
        SetCurrentIniFile(testing::kSettingsFile);
        // The set holds only its list file naming five files; the files themselves are not
        // written.
        winapi::CreateDirectoryA("C:\\KIVORA\\Bk000258", nullptr);
        winapi::WriteTextFile("C:\\KIVORA\\Bk000258\\990101.txt",
                              "** Kivora BackUp **\r\nC:\\WINDOWS\\USER.DAT\r\nC:\\WINDOWS\\SYSTEM.DAT\r\n"
                              "C:\\WINDOWS\\WIN.INI\r\nC:\\AUTOEXEC.BAT\r\nC:\\My Documents\\my notes.txt\r\n");
        kivoraMain& w = load();
        w.CMframe->TimerCM.stop();
        {
            // The window lives in an inner block, so it is destroyed before w. If w were deleted
            // first, it would delete this child, and the stack object would then be destroyed a
            // second time.
            Frmrestor window(&w);
            // listset is called after the Tag is set to the set folder, so the list is filled from
            // that set.
            window.setProperty("Tag", QStringLiteral("C:\\KIVORA\\Bk000258"));
            window.listset();
            window.restorList->item(0)->setCheckState(Qt::Checked);
            window.show();
            save(window, std::string("restore-") + language);
        }
        window_.reset();
    }
}

// The list of backup sets with a whole set and one a killed run left behind.
TEST_F(ScreenshotTest, ListOfSetsMarksAnIncompleteSet)
{
    // A line of 64 asterisks, used as the header rule of the list files.
    const std::string rule(64, '*');
    for (const char* language : {"ja", "en"}) {
        useMachine("win98", language);
        for (const char* set : {"C:\\KIVORA\\Bk000258", "C:\\KIVORA\\Bk000268"})
            winapi::CreateDirectoryA(set, nullptr);
        // Bk000258 has a full header, a file line and the copied file. Bk000268 stops after its
        // opening header lines and has no copy, which is the set the killed run leaves.
        winapi::WriteTextFile("C:\\KIVORA\\Bk000258\\990101.txt",
                              rule + "\r\n**  made\r\n" + rule + "\r\nC:\\WINDOWS\\WIN.INI\r\n");
        winapi::WriteTextFile("C:\\KIVORA\\Bk000258\\WIN.INI", "[windows]\r\n");
        winapi::WriteTextFile("C:\\KIVORA\\Bk000268\\990101.txt", rule + "\r\n**  made\r\n");
        kivoraMain& w = load();
        w.CMframe->TimerCM.stop();
        // The "more" view is the one pictured with the list of sets.
        w.mr_Click();
        save(w, std::string("sets-incomplete-") + language);
        window_.reset();
    }
}

} // namespace
} // namespace kivora
