// Pictures of the snapshot window on a Japanese and an English machine, for
// looking at by eye. Written only when asked for with KIVORA_SCREENSHOTS=1,
// to tests/app/screenshots/ (not kept in git).
#include "app/core/MainWindowFixture.h"
#include "snapshots/SaveSetting.h"

#include <QPixmap>

#include <cstdlib>
#include <filesystem>

namespace kivora {
namespace {

TEST(SaveSettingScreenshot, BothLanguages)
{
    if (!std::getenv("KIVORA_SCREENSHOTS"))
        GTEST_SKIP() << "set KIVORA_SCREENSHOTS=1 to write the pictures";
    const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    for (const char* language : {"ja", "en"}) {
        winsim::testing::TestMachine machine("win98", language);
        SetCurrentIniFile(testing::kSettingsFile);
        SaveSetting window(nullptr, "3.3.9");
        window.show();
        const QPixmap picture = window.grab();
        ASSERT_TRUE(picture.save(
            QString::fromStdString((folder / (std::string("savesetting-") + language + ".png")).string())));
    }
    SetCurrentIniFile("");
}

} // namespace
} // namespace kivora
