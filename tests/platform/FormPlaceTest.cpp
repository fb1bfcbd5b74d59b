// SaveFormPlace / LoadFormPlace: twips in the section named after the window,
// on a 1024 x 768 screen at 15 twips per pixel (15360 x 11520 twips).
#include "platform/Module_ini.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace kivora {
namespace {

const std::string kTestIni = "C:\\KIVORA\\PLACE.INI";

// Each test runs on its own test machine, with the INI functions pointed at PLACE.INI. The object
// name becomes the section name.
class FormPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentIniFile(kTestIni);
        window_.setObjectName("kivoraMain");
    }
    // Clears the current INI file so later tests do not write into this one.
    void TearDown() override { SetCurrentIniFile(""); }

    winsim::testing::TestMachine machine_;
    QWidget window_;
};

TEST_F(FormPlaceTest, SavesTwipsInThisOrder)
{
    // At 15 twips per pixel this becomes Top 20*15=300, Left 10*15=150, Width 400*15=6000 and
    // Height 300*15=4500.
    window_.setGeometry(10, 20, 400, 300);
    SaveFormPlace(window_);
    EXPECT_EQ(winapi::ReadTextFile(kTestIni).value_or(""), "[kivoraMain]\r\n"
                                                           "Top=300\r\n"
                                                           "Left=150\r\n"
                                                           "Width=6000\r\n"
                                                           "Height=4500\r\n");
}

TEST_F(FormPlaceTest, LoadsWhatWasSavedUnderOtherLetterCase)
{
    window_.setGeometry(10, 20, 400, 300);
    SaveFormPlace(window_);
    window_.setGeometry(0, 0, 100, 100);
    LoadFormPlace(window_);
    EXPECT_EQ(window_.geometry(), QRect(10, 20, 400, 300));
}

TEST_F(FormPlaceTest, LoadCases)
{
    struct Case {
        const char* what;
        std::string section; // the lines of [kivoraMain]; empty: no section
        QSize before;
        QRect expected;
    };
    // With no section the window is centred. Left is (15360 - 6000) / 2 = 4680 twips, or 312
    // pixels, and Top is (11520 - 4500) / 2 = 3510 twips, or 234 pixels. Top 20000 becomes 11520 -
    // 4500 = 7020 twips (468 pixels), and left 16000 becomes 15360 - 6000 = 9360 twips (624
    // pixels). Width 9000 is 600 pixels, while Left is still centred from the old 400-pixel width.
    const Case cases[] = {
        {"no section: centred, size kept", "", {400, 300}, {312, 234, 400, 300}},
        // (11520 - 4515) / 2 = 3502.5 goes to 3502 twips, 233.47 pixels.
        {"a half goes to the even neighbour", "", {400, 301}, {312, 233, 400, 301}},
        {"top beyond the screen: bottom edge on the screen's",
         "top=20000\r\nleft=150\r\n",
         {400, 300},
         {10, 468, 400, 300}},
        {"left beyond the screen: right edge on the screen's",
         "top=300\r\nleft=16000\r\n",
         {400, 300},
         {624, 20, 400, 300}},
        {"top exactly the screen height stays", "top=11520\r\nleft=0\r\n", {400, 300}, {0, 768, 400, 300}},
        {"negative positions as they are", "top=-150\r\nleft=-300\r\n", {400, 300}, {-20, -10, 400, 300}},
        {"leading digits; none count as 0", "top=abc\r\nleft=150x\r\n", {400, 300}, {10, 0, 400, 300}},
        {"width only; position from the old size", "width=9000\r\n", {400, 300}, {312, 234, 600, 300}},
        {"height only", "height=6000\r\n", {400, 300}, {312, 234, 400, 400}},
        {"zero sizes are not applied", "width=0\r\nheight=0\r\n", {400, 300}, {312, 234, 400, 300}},
    };
    for (const Case& c : cases) {
        // An empty case still writes a file, but with only an [Other] section, so the window's own
        // section is absent.
        winapi::WriteTextFile(kTestIni, c.section.empty() ? "[Other]\r\nTop=1\r\n" : "[kivoraMain]\r\n" + c.section);
        // The starting place 5,5 must never show in a result, since LoadFormPlace is expected to
        // set the position every time.
        window_.setGeometry(QRect(QPoint(5, 5), c.before));
        LoadFormPlace(window_);
        EXPECT_EQ(window_.geometry(), c.expected) << c.what;
    }
}

} // namespace
} // namespace kivora
