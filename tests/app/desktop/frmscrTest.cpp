// The screen colour window: the colour it proposes from the wallpaper, and
// where Back and Title put it: the registry and the session's colours that
// `winsim status` shows.
#include "app/desktop/DesktopMachine.h"
#include "desktop/frmscr.h"
#include "winsim/api/Display.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace kivora {
namespace {

using testing::DesktopMachine;
using testing::kColoursKey;
using testing::kDesktopKey;
using testing::RowPicture;

class FrmscrTest : public ::testing::Test {
protected:
    DesktopMachine desk{"win98", "en"};
    QWidget owner;
    static QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }
    // Status lines are indented by two spaces and end in a newline, so this matches a whole line
    // rather than part of one.
    static bool shows(const std::string& status, const std::string& line)
    {
        return status.find("  " + line + "\n") != std::string::npos;
    }
};

// A 200-row wallpaper gives a step of 11. The proposal C8 64 32 is 200 100 50 in hex, and its text
// is drawn in the inverse colour 55 155 205.
TEST_F(FrmscrTest, BackMakesTheWallpapersColourTheDesktopsInTheRegistryAndOnTheScreen)
{
    desk.setWallpaper(RowPicture(40, 200, [](int) { return QColor(200, 100, 50); }));
    frmscr w(&owner);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("SCR Backcolor"));
    EXPECT_EQ(w.step(), 11);
    EXPECT_EQ(w.test->text(), QStringLiteral("C8 64 32"));
    EXPECT_EQ(base(w.test), QColor(200, 100, 50));
    EXPECT_EQ(w.test->palette().color(QPalette::Text), QColor(55, 155, 205));
    EXPECT_EQ(w.Frame1->palette().color(QPalette::Window), QColor(200, 100, 50));

    // Back stores the colour as the user's Background. The session status then shows that the desk
    // pattern and the system colour were set, each followed by its broadcast.
    w.Command2->click();
    EXPECT_EQ(DesktopMachine::user(kColoursKey, "Background"), "200 100 50");
    const std::string status = desk.status();
    EXPECT_TRUE(shows(status, "Background (1) 200 100 50")) << status;
    EXPECT_TRUE(shows(status, "SystemParametersInfo SPI_SETDESKPATTERN: desktop repainted; WM_SETTINGCHANGE sent"))
        << status;
    EXPECT_TRUE(shows(status, "SetSysColors Background=200 100 50; WM_SYSCOLORCHANGE sent")) << status;
}

// Title changes only InactiveTitle; ActiveTitle and Background keep the fresh machine's 0 0 128
// and 0 128 128.
TEST_F(FrmscrTest, TitleColoursTheInactiveTitleBarsAndNoOther)
{
    desk.setWallpaper(RowPicture(40, 200, [](int) { return QColor(10, 20, 30); }));
    frmscr w(&owner);
    w.Command3->click();
    EXPECT_EQ(DesktopMachine::user(kColoursKey, "InactiveTitle"), "10 20 30");
    EXPECT_EQ(DesktopMachine::user(kColoursKey, "ActiveTitle"), "0 0 128");
    const std::string status = desk.status();
    EXPECT_TRUE(shows(status, "InactiveTitle (3) 10 20 30")) << status;
    EXPECT_TRUE(shows(status, "ActiveTitle (2) 0 0 128")) << status;
    EXPECT_TRUE(shows(status, "Background (1) 0 128 128")) << status;
}

TEST_F(FrmscrTest, AreasSampleTheirThirdAndTheScrollBarLightensOrDarkens)
{
    const QColor thirds[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    desk.setWallpaper(RowPicture(40, 600, [&](int y) { return thirds[y / 200]; }));
    frmscr w(&owner);
    const QColor inverseOfAll = w.test->palette().color(QPalette::Text);
    // Command5, Command7 and Command6 sample the first, second and third thirds of the picture.
    QPushButton* areas[] = {w.Command5, w.Command7, w.Command6};
    for (int third : {0, 1, 2}) {
        SCOPED_TRACE(third);
        areas[third]->click();
        EXPECT_EQ(base(w.test), thirds[third]);
        EXPECT_EQ(w.test->palette().color(QPalette::Text), inverseOfAll); // set by All area only
    }
    w.VScroll1->setValue(20); // darker: 255 x (200/255)^2
    // 255 x (200/255)^2 is about 156.9: the hex text rounds it to 157 (9D), while colourText
    // rounds it down to 156.
    EXPECT_EQ(w.test->text(), QStringLiteral("00 00 9D"));
    EXPECT_EQ(w.colourText(), "0 0 156");
    w.Command2->click();
    // The registry gets the rounded-down 156, while the session's system colour gets 157.
    EXPECT_EQ(DesktopMachine::user(kColoursKey, "Background"), "0 0 156");
    EXPECT_EQ(winapi::GetSysColor(winapi::COLOR_BACKGROUND), winapi::RGB(0, 0, 157));
    w.VScroll1->setValue(5);
    EXPECT_GT(base(w.test).blue(), 200); // lighter
    w.Command8->click();                 // the plain average again
    // This is the plain average of the whole picture: blue fills 10 of the 29 sampled rows, so the
    // value is 200 x 10 / 29.
    EXPECT_DOUBLE_EQ(w.average().blue, 200.0 * 10 / 29);
}

// When there is nothing to sample, the window proposes the present system colour, here 1 2 3, and
// an area button keeps that proposal.
TEST_F(FrmscrTest, WithoutSamplesItProposesThePresentDesktopColour)
{
    const winapi::INT background = winapi::COLOR_BACKGROUND;
    const winapi::COLORREF present = winapi::RGB(1, 2, 3);
    // The session's desktop colour is set to 1 2 3 before any window opens.
    winapi::SetSysColors(1, &background, &present);
    struct Row {
        const char* name;
        std::function<void()> arrange;
    } rows[] = {
        {"no wallpaper", [] { DesktopMachine::setUser(kDesktopKey, "Wallpaper", "(None)"); }},
        {"not a picture", [] { DesktopMachine::setUser(kDesktopKey, "Wallpaper", "C:\\WINDOWS\\WIN.INI"); }},
        {"one row", [this] { desk.setWallpaper(RowPicture(40, 1, [](int) { return QColor(Qt::white); })); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        frmscr w(&owner);
        EXPECT_TRUE(w.proposesCurrentColour());
        EXPECT_EQ(w.test->text(), QStringLiteral("01 02 03"));
        w.Command6->click();
        EXPECT_EQ(w.colourText(), "1 2 3");
    }
}

} // namespace
} // namespace kivora
