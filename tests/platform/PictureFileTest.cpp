// Pictures loaded from files of the machine, known by their content.
#include "platform/PictureFile.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"
#include "winsim/text/CodePage.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace kivora {
namespace {

std::string encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes.toStdString();
}

TEST(PictureFile, LoadsWhatIsAPictureWhateverItsNameAndNothingElse)
{
    winsim::testing::TestMachine machine("win98", "ja");
    QImage red(7, 5, QImage::Format_RGB32);
    red.fill(QColor(200, 10, 10));
    winapi::CreateDirectoryA(winsim::text::fromUtf8("C:\\絵", 932).c_str(), nullptr);
    struct Row {
        const char* path;
        std::string content; // empty: no file
        QSize size;          // 0 x 0: no picture
    } rows[] = {
        {"C:\\WINDOWS\\Clouds.bmp", "", {320, 240}}, // the machine's own wallpaper
        {"C:\\絵\\赤.bmp", encoded(red, "BMP"), {7, 5}},
        {"C:\\My Documents\\red.jpg", encoded(red, "PNG"), {7, 5}}, // a PNG in a .jpg
        {"C:\\My Documents\\notes.bmp", "BM not really a bitmap", {0, 0}},
        {"C:\\My Documents\\missing.bmp", "", {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // The paths are the machine's code page (Shift-JIS) bytes.
        const std::string path = winsim::text::fromUtf8(row.path, 932);
        if (!row.content.empty()) {
            ASSERT_TRUE(winapi::WriteTextFile(path, row.content));
        }
        const QImage picture = LoadPicture(path);
        EXPECT_EQ(picture.size(), row.size);
        if (row.size == QSize(7, 5)) {
            EXPECT_EQ(picture.pixelColor(3, 2), QColor(200, 10, 10));
        }
    }
}

} // namespace
} // namespace kivora
