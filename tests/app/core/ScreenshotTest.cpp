// Pictures of the main window's three views in both languages and of the
// message boxes, for looking at by eye. Written only when asked for with
// KIVORA_SCREENSHOTS=1, to tests/app/screenshots/ (not kept in git).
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
    std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "screenshots";
    void SetUp() override
    {
        if (!std::getenv("KIVORA_SCREENSHOTS"))
            GTEST_SKIP() << "set KIVORA_SCREENSHOTS=1 to write the pictures";
        std::filesystem::create_directories(folder);
    }
    void save(QWidget& widget, const std::string& name)
    {
        const QPixmap picture = widget.grab();
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.save(QString::fromStdString((folder / (name + ".png")).string())));
    }
};

TEST_F(ScreenshotTest, ViewsInBothLanguages)
{
    kivoraMain& w = load();
    w.CMframe->TimerCM.stop();
    for (const char* language : {"ja", "en"}) {
        w.dtl_Click();
        save(w, std::string("detail-") + language);
        w.smpl_Click();
        save(w, std::string("simple-") + language);
        w.mr_Click();
        save(w, std::string("more-") + language);
        w.dtl_Click();
        w.lung->trigger();
    }
    // Each page of the tab strip in front once, and the banner with a picture.
    w.dtl_Click();
    for (int page = 1; page < 4; ++page) {
        w.TabStrip1->setCurrentIndex(page);
        save(w, "detail-page" + std::to_string(page));
    }
    w.CMframe->SetCM();
    w.CMframe->SetCM();
    save(w, "detail-banner-state2");
}

TEST_F(ScreenshotTest, MessageBox)
{
    machine();
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Kivora ver3"));
    for (int buttons : {2, 1}) {
        HMSGform box(&owner);
        box.setRequest(QStringLiteral("***     RESTART NOW?      ***"), QStringLiteral("Reboot"), QStringLiteral("OK"),
                       buttons == 2 ? QStringLiteral("Cancel") : QString());
        box.show();
        save(box, "hmsgform-" + std::to_string(buttons) + "-buttons");
        box.close();
    }
    msgform completion(&owner);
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
    for (const char* language : {"ja", "en"}) {
        for (const char* tool : {"not-started", "not-ended"}) {
            window_.reset();
            machine_.reset();
            machine("nt4", language);
            setSetting("auto", "languege", std::string(language) == "ja" ? "1" : "0");
            setSetting("auto", "check2", "1");
            setSetting("auto", "showmessege", "0");
            TestDesk desk;
            desk.onStart = [&](const std::string&, int) {
                if (std::string(tool) == "not-started")
                    return 0L;
                const long task = desk.addTask(); // its window stays and it never ends
                desk.addWindow(task, "Repair Disk Utility");
                return task;
            };
            TaskDesk* before = SetDesk(&desk);
            backup::SetRepairToolTimeLimit(300);
            kivoraMain& w = load();
            w.CMframe->TimerCM.stop();
            w.dtl_Click();
            w.TabStrip1->setCurrentIndex(0);
            save(w, std::string("nt-files-") + language);

            bool shot = false;
            QTimer poll;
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
        winapi::CreateDirectoryA("C:\\KIVORA\\Bk000258", nullptr);
        winapi::WriteTextFile("C:\\KIVORA\\Bk000258\\990101.txt",
                              "** Kivora BackUp **\r\nC:\\WINDOWS\\USER.DAT\r\nC:\\WINDOWS\\SYSTEM.DAT\r\n"
                              "C:\\WINDOWS\\WIN.INI\r\nC:\\AUTOEXEC.BAT\r\nC:\\My Documents\\my notes.txt\r\n");
        kivoraMain& w = load();
        w.CMframe->TimerCM.stop();
        {
            Frmrestor window(&w);
            window.setProperty("Tag", QStringLiteral("C:\\KIVORA\\Bk000258"));
            window.listset();
            window.restorList->item(0)->setCheckState(Qt::Checked);
            window.show();
            save(window, std::string("restore-") + language);
        }
        window_.reset();
    }
}

} // namespace
} // namespace kivora
