// Pictures of the wallpaper and screen colour windows on a Japanese and an
// English machine, for looking at by eye. Written only when asked for with
// KIVORA_SCREENSHOTS=1, to tests/app/screenshots/ (not kept in git).
#include "app/desktop/DesktopMachine.h"
#include "desktop/WallP.h"
#include "desktop/frmscr.h"

#include <QPixmap>
#include <QTest>

#include <cstdlib>
#include <filesystem>

namespace kivora {
namespace {

TEST(DesktopScreenshots, BothWindowsInBothLanguages)
{
    if (!std::getenv("KIVORA_SCREENSHOTS"))
        GTEST_SKIP() << "set KIVORA_SCREENSHOTS=1 to write the pictures";
    const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    auto save = [&](QWidget& window, const std::string& name) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(window.grab().save(QString::fromStdString((folder / (name + ".png")).string())));
    };
    for (const char* language : {"ja", "en"}) {
        testing::DesktopMachine desk("win98", language);
        QWidget owner;
        WallP wallpaper(&owner);
        save(wallpaper, std::string("wallp-") + language);
        frmscr colours(&owner);
        save(colours, std::string("frmscr-") + language);
    }
}

} // namespace
} // namespace kivora
