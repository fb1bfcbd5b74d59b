#pragma once
// A fresh machine for the desktop tools, with helpers to give it a
// wallpaper, to read the user's registry values and to ask the machine tool
// for its status.
#include "platform/Module_ini.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"
#include "winsim/cli/Commands.h"
#include "winsim/machine/MachineBuilder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kivora::testing {

inline constexpr const char* kDesktopKey = "Control Panel\\Desktop";
inline constexpr const char* kColoursKey = "Control Panel\\Colors";

class DesktopMachine {
public:
    explicit DesktopMachine(const std::string& os = "win98", const std::string& language = "en")
        : machine_(os, language)
    {
    }

    winsim::testing::TestMachine& machine() { return machine_; }

    // The Active Desktop of `winsim create --active-desktop`; the machine is
    // opened again so that this process sees the new keys.
    void addActiveDesktop()
    {
        std::string error;
        ASSERT_TRUE(winsim::MachineBuilder::addActiveDesktop(machine_.folder(), &error)) << error;
    }
    std::string templatePath() const
    {
        return "C:\\WINDOWS\\Application Data\\Microsoft\\Internet Explorer\\Desktop.htt";
    }

    // Writes a picture as a BMP file and makes it the wallpaper.
    void setWallpaper(const QImage& picture, const std::string& path = "C:\\WINDOWS\\test.bmp")
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "BMP"));
        ASSERT_TRUE(winapi::WriteTextFile(path, bytes.toStdString()));
        setUser(kDesktopKey, "Wallpaper", path);
    }

    static std::string user(const char* key, const char* value)
    {
        return RegGetString(winapi::HKEY_CURRENT_USER, key, value);
    }
    static void setUser(const char* key, const char* value, const std::string& text)
    {
        RegSetString(winapi::HKEY_CURRENT_USER, key, value, text);
    }

    // What `winsim status` prints for this machine.
    std::string status()
    {
        std::ostringstream out, err;
        EXPECT_EQ(winsim::cli::run({"--machine", machine_.folder().string(), "status"}, out, err), 0) << err.str();
        return out.str();
    }

private:
    winsim::testing::TestMachine machine_;
};

// A picture whose rows each have one colour, given by the row number.
template <typename ColourOfRow>
QImage RowPicture(int width, int height, ColourOfRow colourOfRow)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y, colourOfRow(y));
    return picture;
}

} // namespace kivora::testing
