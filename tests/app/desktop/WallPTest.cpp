// The wallpaper window on a 1024 x 768 machine with its 320 x 240
// wallpaper: where it shows the picture, how a drag moves it, and what OK
// stores in the registry and in the Active Desktop's page.
#include "app/desktop/DesktopMachine.h"
#include "app/dialogs/DialogAnswers.h"
#include "desktop/WallP.h"
#include "winsim/FaultyHost.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kivora {
namespace {

using testing::DesktopMachine;
using testing::kDesktopKey;

class WallPTest : public ::testing::Test {
protected:
    DesktopMachine desk{"win98", "en"};
    QWidget owner;

    // The window is shown and waited on until it is exposed, so the preview's contentsRect has its
    // final size before any test scales by it.
    std::unique_ptr<WallP> open()
    {
        auto window = std::make_unique<WallP>(&owner);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    std::string page() { return winapi::ReadTextFile(desk.templatePath()).value_or("(none)"); }
    // Screen pixels per preview pixel.
    static double scaleX(WallP& w) { return 1024.0 / w.Picture1->contentsRect().width(); }
};

// Centred means half the spare room on each side: (1024 - 320) / 2 = 352 and (768 - 240) / 2 =
// 264. The preview shows the same placement at the scale width / 1024, within one pixel for
// rounding.
TEST_F(WallPTest, ShowsTheWallpaperCentredAtItsSizeOnTheDesktopColour)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("WallPaper ALIGN"));
    EXPECT_EQ(w->placement().image, QSizeF(320, 240));
    EXPECT_DOUBLE_EQ(w->placement().left, 352);
    EXPECT_DOUBLE_EQ(w->placement().top, 264);
    EXPECT_EQ(w->sftX->text(), QStringLiteral("352"));
    EXPECT_EQ(w->sftY->text(), QStringLiteral("264"));
    EXPECT_FALSE(w->dumywp->pixmap().isNull());
    // A quarter of the screen's width is a quarter of the preview's, placed likewise.
    const QRect area = w->Picture1->contentsRect();
    EXPECT_NEAR(w->dumywp->width(), area.width() * 320.0 / 1024, 1);
    EXPECT_NEAR(w->dumywp->x() - area.left(), area.width() * 352.0 / 1024, 1);
    // 0 128 128 is the desktop colour this fresh machine reports, and the preview is filled with
    // it.
    EXPECT_EQ(w->Picture1->palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_FALSE(w->activeDesktop());
}

TEST_F(WallPTest, TheDraggedWallpaperLandsUnderItsGrabPointAndOkStoresItsPlace)
{
    auto w = open();
    // grab is given in dumywp's own coordinates, while drop is given in Picture1's, 30 and 20
    // pixels into its content area.
    const QPoint grab(10, 6); // in the image
    const QPoint drop = w->Picture1->contentsRect().topLeft() + QPoint(30, 20);
    QTest::mousePress(w->dumywp, Qt::LeftButton, {}, grab);
    // The move and the release both go to Picture1, so the drop is read where the preview is, not
    // where the image was.
    QTest::mouseMove(w->Picture1, drop);
    QTest::mouseRelease(w->Picture1, Qt::LeftButton, {}, drop);

    const double s = scaleX(*w);
    // The screen point under the grab is now under the drop.
    EXPECT_NEAR(w->placement().left + grab.x() * s, 30 * s, 1e-9);
    EXPECT_NEAR(w->placement().top + grab.y() * (768.0 / w->Picture1->contentsRect().height()),
                20 * (768.0 / w->Picture1->contentsRect().height()), 1e-9);
    // The stored places are whole numbers, and the two text boxes show exactly those numbers.
    const int left = w->placement().storedLeft();
    const int top = w->placement().storedTop();
    EXPECT_EQ(w->sftX->text(), QString::number(left));
    EXPECT_EQ(w->sftY->text(), QString::number(top));
    // A value below 100 proves the image moved away from its centred 352.
    EXPECT_LT(left, 100);

    w->wallOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(DesktopMachine::user(kDesktopKey, "WallpaperOriginX"), std::to_string(left));
    EXPECT_EQ(DesktopMachine::user(kDesktopKey, "WallpaperOriginY"), std::to_string(top));
}

// A release over wallOK lies outside the preview, so the place stays centred. Cancel then rejects
// the window and stores no origin, which reads back as kRegError.
TEST_F(WallPTest, ADropOutsideThePreviewAndCancelChangeNothing)
{
    auto w = open();
    QTest::mousePress(w->dumywp, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(w->wallOK, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_DOUBLE_EQ(w->placement().left, 352);
    w->Command1->click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(DesktopMachine::user(kDesktopKey, "WallpaperOriginX"), kRegError);
}

// With style 0 the percentages are 100 x origin / spare room, rounded down: 528 / 528 is 100%, -32
// / 704 is -4.5% and becomes -5%, and 132 / 528 is 25%. A stretched style (2) with no stored
// origins fills the preview, giving 0% 0%.
TEST_F(WallPTest, WithTheActiveDesktopOkRewritesThePagesPercentages)
{
    desk.addActiveDesktop();
    struct Row {
        const char* style;
        const char* originX;
        const char* originY;
        const char* placed;
    } rows[] = {
        {"0", "0", "528", ") 0% 100% no-repeat\"></DIV>\r\n"},
        {"0", "-32", "132", ") -5% 25% no-repeat\"></DIV>\r\n"},
        {"2", "err", "err", ") 0% 0% no-repeat\"></DIV>\r\n"}, // stretched: the whole preview
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.placed);
        DesktopMachine::setUser(kDesktopKey, "WallpaperStyle", row.style);
        for (auto [name, value] : {std::pair{"WallpaperOriginX", row.originX}, {"WallpaperOriginY", row.originY}}) {
            // A row value equal to kRegError stands for no stored origin, so the value is deleted
            // rather than written.
            if (std::string(value) == kRegError)
                RegDeleteValue(winapi::HKEY_CURRENT_USER, kDesktopKey, name);
            else
                DesktopMachine::setUser(kDesktopKey, name, value);
        }
        // A new window is opened for each row, so it reads the style and origins just written.
        auto w = open();
        EXPECT_TRUE(w->activeDesktop());
        EXPECT_EQ(w->templatePath(), desk.templatePath());
        w->wallOK->click();
        EXPECT_NE(page().find(row.placed), std::string::npos) << page();
        // The first newline of the page must come right after a CR, which shows the rewritten page
        // uses CR LF.
        EXPECT_EQ(page().find("\n"), page().find("\r\n") + 1);
        EXPECT_EQ(winapi::GetFileAttributesA(desk.templatePath().c_str()),
                  winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM);
    }
    // The last row's stretched image sat at 0 0, and OK stored that place.
    EXPECT_EQ(DesktopMachine::user(kDesktopKey, "WallpaperOriginX"), "0");
    EXPECT_EQ(DesktopMachine::user(kDesktopKey, "WallpaperOriginY"), "0");
}

TEST_F(WallPTest, APageThatCannotBeWrittenIsKeptAndSaidSo)
{
    desk.addActiveDesktop();
    // ScriptedDialogs collects the messages the window shows, so their count and text can be
    // checked.
    testing::ScriptedDialogs dialogs;
    const std::string old = page();
    auto w = open();
    {
        winsim::testing::FaultyHost disk;
        winsim::testing::HostCallsInPlace inPlace(disk);
        disk.cutWriteAfter(10); // the new page dies after 10 bytes; later writes go through
        w->wallOK->click();
        EXPECT_TRUE(disk.fired());
    }
    EXPECT_EQ(page(), old);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Desktop.htt")));
    // The place itself is still stored.
    EXPECT_EQ(DesktopMachine::user(kDesktopKey, "WallpaperOriginX"), "352");
}

// Neither an absent picture nor a file that is no picture gives a pixmap. The image still has a
// width, though, and OK stores its place.
TEST_F(WallPTest, WithoutAPictureTheEmptyImageIsPlacedAndStoredAllTheSame)
{
    for (const char* wallpaper : {"(None)", "C:\\WINDOWS\\WIN.INI"}) {
        SCOPED_TRACE(wallpaper);
        DesktopMachine::setUser(kDesktopKey, "Wallpaper", wallpaper);
        auto w = open();
        EXPECT_TRUE(w->dumywp->pixmap().isNull());
        EXPECT_GT(w->placement().image.width(), 0);
        w->wallOK->click();
        EXPECT_EQ(DesktopMachine::user(kDesktopKey, "WallpaperOriginX"), std::to_string(w->placement().storedLeft()));
        // Deleting the stored origin makes the next pass start centred again.
        RegDeleteValue(winapi::HKEY_CURRENT_USER, kDesktopKey, "WallpaperOriginX");
    }
}

} // namespace
} // namespace kivora
