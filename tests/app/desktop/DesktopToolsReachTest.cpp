// The desktop tools as a user reaches them: Tool > Option, the tab
// "Other OP", then "WallParper align" or "Back Color", each modal over the
// tuning window.
#include "app/core/MainWindowFixture.h"
#include "app/dialogs/DialogAnswers.h"
#include "desktop/WallP.h"
#include "desktop/frmscr.h"
#include "tuning/tunix.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

namespace kivora {
namespace {

class DesktopToolsReachTest : public testing::MainWindowFixture {};

TEST_F(DesktopToolsReachTest, TheTuningWindowsOtherTabOpensBothWindows)
{
    machine("win98", "en");
    kivoraMain& w = load();
    w.mr_Click();
    QWidget* tuningWindow = nullptr;
    QStringList opened;
    testing::WindowAnswerer wallpaper(QStringLiteral("WallP"), [&](QWidget* window) {
        opened << window->objectName();
        EXPECT_EQ(window->parentWidget(), tuningWindow);
        EXPECT_TRUE(window->isModal());
        static_cast<WallP*>(window)->wallOK->click();
    });
    testing::WindowAnswerer colours(QStringLiteral("frmscr"), [&](QWidget* window) {
        opened << window->objectName();
        EXPECT_EQ(window->parentWidget(), tuningWindow);
        auto* colourWindow = static_cast<frmscr*>(window);
        colourWindow->Command2->click(); // Back
        colourWindow->Command1->click(); // close
    });
    testing::WindowAnswerer tuning(QStringLiteral("tunix"), [&](QWidget* window) {
        auto* t = static_cast<tunix*>(window);
        tuningWindow = t;
        t->TabStrip1->setCurrentIndex(4);
        t->OtherOP[0]->click();
        t->OtherOP[1]->click();
        t->Command2->click();
    });
    w.OP->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("WallP"), QStringLiteral("frmscr")}));
    // What each stored: the wallpaper's centred place, the colour of its strip.
    EXPECT_EQ(RegGetString(winapi::HKEY_CURRENT_USER, "Control Panel\\Desktop", "WallpaperOriginX"), "352");
    EXPECT_EQ(RegGetString(winapi::HKEY_CURRENT_USER, "Control Panel\\Desktop", "WallpaperOriginY"), "264");
    EXPECT_NE(RegGetString(winapi::HKEY_CURRENT_USER, "Control Panel\\Colors", "Background"), "0 128 128");
}

} // namespace
} // namespace kivora
