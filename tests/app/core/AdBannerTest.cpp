// The banner's ten states, its pictures and its link.
#include "core/AdBanner.h"
#include "platform/Timing.h"
#include "winsim/TestMachine.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

#include <sstream>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kivora {
namespace {

// Each test gets a Japanese win98 machine and a banner owned by a parent window, which deletes it.
class AdBannerTest : public ::testing::Test {
protected:
    winsim::testing::TestMachine machine{"win98", "ja"};
    QWidget window;
    AdBanner* banner = new AdBanner(&window);
    // The timer is stopped, so each SetCM call is one step of the test.
    void SetUp() override { banner->TimerCM.stop(); } // stepped by hand
    QColor captionColour() const { return banner->LabelCM->palette().color(QPalette::WindowText); }
    // The pixmap's cache key changes when another picture is set, so comparing keys tells whether
    // a step loaded one.
    qint64 pictureKey() const { return banner->ImageCM->pixmap().cacheKey(); }
};

// SetCM moves one state per call, 1 to 9 then 0, so the eleventh call is back at 1; states 1 to 3
// and 0 share one caption and link, 4 to 9 the other, and pictures change at 2, 3, 8 and 9.
TEST_F(AdBannerTest, StepsThroughTenStates)
{
    struct Step {
        int state;
        QColor colour;
        const char* caption;
        const char* link;
        bool newPicture;
    };
    const Step steps[] = {
        {1, {0, 0, 128}, "実効シェア", "C:\\KIVORA\\shar.htm", false},
        {2, {0, 128, 0}, "実効シェア", "C:\\KIVORA\\shar.htm", true},
        {3, {0, 128, 128}, "実効シェア", "C:\\KIVORA\\shar.htm", true},
        {4, {128, 0, 0}, "広告募集中", "C:\\KIVORA\\cm.htm", false},
        {5, {128, 0, 128}, "広告募集中", "C:\\KIVORA\\cm.htm", false},
        {6, {128, 128, 0}, "広告募集中", "C:\\KIVORA\\cm.htm", false},
        {7, {192, 192, 192}, "広告募集中", "C:\\KIVORA\\cm.htm", false},
        {8, {128, 128, 128}, "広告募集中", "C:\\KIVORA\\cm.htm", true},
        {9, {0, 0, 255}, "広告募集中", "C:\\KIVORA\\cm.htm", true},
        {0, {0, 0, 0}, "実効シェア", "C:\\KIVORA\\shar.htm", false},
        {1, {0, 0, 128}, "実効シェア", "C:\\KIVORA\\shar.htm", false},
    };
    // Before any tick the link tag is the bare name CM.htm, not a path.
    EXPECT_EQ(banner->Labelhtm->property("Tag").toString(), QStringLiteral("CM.htm")); // before the first tick
    for (const auto& step : steps) {
        // Taken at each step, so a new picture means a change from the step just before.
        const qint64 before = pictureKey();
        banner->SetCM();
        EXPECT_EQ(banner->state(), step.state);
        EXPECT_EQ(banner->cmtext->property("Tag").toString(), QString::number(step.state));
        EXPECT_EQ(captionColour(), step.colour) << step.state;
        EXPECT_EQ(banner->LabelCM->text(), QString::fromUtf8(step.caption)) << step.state;
        EXPECT_EQ(banner->Labelhtm->property("Tag").toString(), QString::fromUtf8(step.link)) << step.state;
        EXPECT_EQ(pictureKey() != before, step.newPicture) << step.state;
    }
}

// One picture gone and one replaced by text: after a full cycle of ten steps the picture shown at
// the start is still there and not empty.
TEST_F(AdBannerTest, MissingOrBrokenPictureKeepsTheOneShown)
{
    std::filesystem::remove(machine.drive('C') / "KIVORA" / "cm2.jpg");
    {
        std::ofstream broken(machine.drive('C') / "KIVORA" / "cm1.jpg", std::ios::binary | std::ios::trunc);
        broken << "not a picture";
    }
    const qint64 design = pictureKey();
    for (int i = 0; i < 10; ++i)
        banner->SetCM();
    EXPECT_EQ(pictureKey(), design);
    EXPECT_FALSE(banner->ImageCM->pixmap().isNull());
}

TEST_F(AdBannerTest, LinkOpensThePageOfTheState)
{
    // One step puts the banner in state 1, whose link is shar.htm.
    banner->SetCM();
    QTest::mouseClick(banner->Labelhtm, Qt::LeftButton);
    std::ifstream log(machine->stateFolder() / "opened.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("open C:\\KIVORA\\shar.htm"), std::string::npos) << text.str();
}

TEST_F(AdBannerTest, TimerStepsEveryThreeSeconds)
{
    // A banner that is not stopped starts its timer at construction; ScaledInterval applies the
    // tests' time scale to 3000 ms.
    AdBanner running(&window);
    EXPECT_TRUE(running.TimerCM.isActive());
    EXPECT_EQ(running.TimerCM.interval(), ScaledInterval(3000));
}

} // namespace
} // namespace kivora
