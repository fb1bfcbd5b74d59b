// Pictures of the main window's three views in both languages and of the
// message boxes, for looking at by eye. Written only when asked for with
// KIVORA_SCREENSHOTS=1, to tests/app/screenshots/ (not kept in git).
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "backup/msgform.h"
#include "core/AdBanner.h"
#include "dialogs/HMSGform.h"

#include <QAction>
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

} // namespace
} // namespace kivora
