// The numbers behind the two desktop windows: where the wallpaper sits and
// what its percentages are; which rows are sampled and how a colour is
// shown and stored.
#include "app/desktop/DesktopMachine.h"
#include "desktop/WallpaperPlacement.h"
#include "desktop/WallpaperSampler.h"

#include <gtest/gtest.h>

namespace kivora::desktop {
namespace {

// On a 1024 x 768 screen, a missing origin centres the image in the spare room. An odd room leaves
// half pixels, which the stored place rounds down (351.5 to 351). A text that is no number reads
// its leading digits, or 0 if there are none: 12px gives 12 and abc gives 0. Percentages are 100 x
// place / spare room, rounded down: 100 / 704 gives 14 and -10 / 704 gives -2.
TEST(WallpaperPlacement, StoredPlacesCentringAndPercentages)
{
    struct Row {
        const char* name;
        QSizeF image;
        const char* originX;
        const char* originY;
        double left, top;
        int storedLeft, storedTop, percentX, percentY;
    } rows[] = {
        {"none stored: centred", {320, 240}, "err", "err", 352, 264, 352, 264, 50, 50},
        {"odd room: half pixels", {321, 241}, "err", "err", 351.5, 263.5, 351, 263, 50, 50},
        {"stored", {320, 240}, "100", "0", 100, 0, 100, 0, 14, 0},
        {"only X stored", {320, 240}, "0", "err", 0, 264, 0, 264, 0, 50},
        {"partly off the top left", {320, 240}, "-10", "-1", -10, -1, -10, -1, -2, -1},
        {"stretched over the screen", {1024, 768}, "0", "0", 0, 0, 0, 0, 0, 0},
        {"stretched, moved", {1024, 768}, "512", "384", 512, 384, 512, 384, 50, 50},
        {"wider than the screen", {2048, 768}, "-512", "0", -512, 0, -512, 0, 50, 0},
        {"a stored text that is no number", {320, 240}, "abc", "12px", 0, 12, 0, 12, 0, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Screen and image are set before placeFromRegistry, because centring uses both.
        WallpaperPlacement place;
        place.screen = QSizeF(1024, 768);
        place.image = row.image;
        place.placeFromRegistry(row.originX, row.originY);
        EXPECT_DOUBLE_EQ(place.left, row.left);
        EXPECT_DOUBLE_EQ(place.top, row.top);
        EXPECT_EQ(place.storedLeft(), row.storedLeft);
        EXPECT_EQ(place.storedTop(), row.storedTop);
        EXPECT_EQ(place.percentX(), row.percentX);
        EXPECT_EQ(place.percentY(), row.percentY);
    }
}

// Only three numbers from 0 to 255, separated by spaces, give a colour, and a fourth number is
// ignored. Fewer numbers, a negative one, one above 255 or a word all give the standard 0 128 128.
TEST(WallpaperPlacement, ADesktopColourTextWithoutThreeNumbersGivesTheStandardColour)
{
    const QColor standard(0, 128, 128);
    struct Row {
        const char* text;
        QColor colour;
    } rows[] = {
        {"10 20 30", {10, 20, 30}}, {"1  2 3", {1, 2, 3}}, {"1 2 3 4", {1, 2, 3}}, {"10 20", standard},  {"", standard},
        {"err", standard},          {"300 0 0", standard}, {"1 x 3", standard},    {"-1 2 3", standard},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DesktopColourFromText(row.text), row.colour);
    }
    // Of the texts tried here, only "2" is the stretched style.
    EXPECT_TRUE(IsStretchedStyle("2"));
    EXPECT_FALSE(IsStretchedStyle("0"));
    EXPECT_FALSE(IsStretchedStyle("err"));
}

// Each count is the height divided by the step, rounded down, less one. So 600 / 20 = 30 gives 29,
// 200 / 11 = 18 gives 17, and a height of 0 gives -1.
TEST(WallpaperSampler, StepsAndSampleCountsByHeight)
{
    struct Row {
        int height, step, count;
    } rows[] = {
        {600, 20, 29}, {400, 20, 19}, {399, 20, 18}, {200, 11, 17}, {39, 2, 18}, {20, 2, 9}, {1, 1, 0}, {0, 1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        const WallpaperSampler sampler(QImage(30, row.height, QImage::Format_RGB32));
        EXPECT_EQ(sampler.step(), row.step);
        EXPECT_EQ(sampler.sampleCount(), row.count);
    }
}

TEST(WallpaperSampler, AveragesEveryStepthRowOrTheRowsOfOneThird)
{
    // 200 rows, row y red y: rows 11, 22 ... 187 average 99.
    const QImage ramp = testing::RowPicture(40, 200, [](int y) { return QColor(y, 0, 0); });
    // With a step of 11 and 17 samples, the rows read are 11 to 187, whose red values average (11
    // + 187) / 2 = 99.
    EXPECT_DOUBLE_EQ(WallpaperSampler(ramp).wholePicture()->red, 99);

    // 600 rows in three colours: each area reads only its own third.
    const QColor thirds[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const QImage bands = testing::RowPicture(40, 600, [&](int y) { return thirds[y / 200]; });
    const WallpaperSampler sampler(bands);
    for (int third : {0, 1, 2}) {
        SCOPED_TRACE(third);
        // area(n) reads only the rows of the nth third, so each band's colour comes back unmixed.
        const auto colour = sampler.area(third);
        ASSERT_TRUE(colour);
        EXPECT_EQ(ShownColour(*colour), thirds[third]);
    }
    // The whole picture: rows 20 to 580, 9 in the first band, 10 in each other.
    const auto all = sampler.wholePicture();
    EXPECT_DOUBLE_EQ(all->red, 255.0 * 9 / 29);
    EXPECT_DOUBLE_EQ(all->blue, 255.0 * 10 / 29);
}

TEST(WallpaperSampler, SamplesTheStripAtRandomAndNeverOutsideThePicture)
{
    // Column x is blue x * 10: the columns read are 10 to 24.
    QImage wide(40, 100, QImage::Format_RGB32);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 100; ++y)
            wide.setPixelColor(x, y, QColor(0, 0, std::min(255, x * 10)));
    // The random source is replaced by fixed values: 0 picks column 10 (blue 100), and 0.999999
    // picks column 24 (blue 240).
    for (double r : {0.0, 0.999999}) {
        const WallpaperSampler sampler(wide, [r] { return r; });
        EXPECT_DOUBLE_EQ(sampler.wholePicture()->blue, r == 0.0 ? 100 : 240);
    }
    // A picture narrower than the strip is read at its last column.
    const QImage narrow = testing::RowPicture(5, 100, [](int) { return QColor(1, 2, 3); });
    // With 0.9 the strip would reach past the five columns the picture has, so column 4's colour
    // is read.
    const auto colour = WallpaperSampler(narrow, [] { return 0.9; }).wholePicture();
    ASSERT_TRUE(colour);
    EXPECT_DOUBLE_EQ(colour->green, 2);
}

// An empty picture and a one-row picture both have no sample rows, so wholePicture and area give
// empty results.
TEST(WallpaperSampler, NothingToSampleGivesNoColour)
{
    for (const QImage& picture : {QImage(), QImage(40, 1, QImage::Format_RGB32)}) {
        const WallpaperSampler sampler(picture);
        EXPECT_FALSE(sampler.wholePicture());
        EXPECT_FALSE(sampler.area(1));
    }
}

// The texts round differently. HexText rounds to the nearest value with halves to even (126.5 to
// 7E), ColourText rounds down (127.6 to 127), and ShownColour rounds to the nearest (128 126 0).
// InverseColour is 255 minus each part: 127.4, 128.5 and 254.6 give 127 128 255.
TEST(ShownColour, TextsColoursAndLightness)
{
    const Rgb colour{127.6, 126.5, 0.4};
    EXPECT_EQ(HexText(colour), QStringLiteral("80 7E 00")); // halves to the even neighbour
    EXPECT_EQ(ColourText(colour), "127 126 0");             // rounded down
    EXPECT_EQ(ShownColour(colour), QColor(128, 126, 0));
    EXPECT_EQ(InverseColour(colour), QColor(127, 128, 255)); // 128.5 goes to 128

    // Lightness 10 leaves a colour as it is, higher values darken it and lower values lighten it.
    // At 20, each part c becomes 255 x (c / 255) squared, so 100 turns into about 39.2.
    const Rgb grey{100, 100, 100};
    EXPECT_EQ(ColourText(WithLightness(grey, 10)), "100 100 100");
    EXPECT_LT(WithLightness(grey, 30).red, 100); // darker
    EXPECT_GT(WithLightness(grey, 5).red, 100);  // lighter
    EXPECT_NEAR(WithLightness(grey, 20).red, 255 * (100.0 / 255) * (100.0 / 255), 1e-9);
    // Parts stay within 0 to 255: at 30, 255 stays 255, and 17 drops below 1, which is shown as 0.
    EXPECT_EQ(ColourText(WithLightness({255, 0, 17}, 30)), "255 0 0");
}

} // namespace
} // namespace kivora::desktop
