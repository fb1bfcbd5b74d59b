/*
 * Turns the registry's origin texts into left and top, centring the wallpaper when a text is
 * missing. It also turns left and top into whole pixels and into the page's percentages of the
 * free room, and reads the desktop colour text and the stretched style.
 */
#include "desktop/WallpaperPlacement.h"

#include "platform/Module_ini.h"
#include "platform/SettingNumber.h"

#include <cmath>
#include <sstream>

namespace kivora::desktop {
namespace {

double originOrCentred(const std::string& stored, double screen, double image)
{
    // Missing on a 1024-pixel screen with a 640-pixel image: (1024 - 640) / 2 = 192.
    return stored == kRegError ? (screen - image) / 2 : SettingNumber(stored);
}

int percentOf(double position, double screen, double image)
{
    // Left 192 on that screen gives floor(100 x 192 / 384) = 50; an image exactly as wide as the
    // screen leaves no room, so the screen itself is the divisor.
    const double room = screen == image ? screen : screen - image;
    return static_cast<int>(std::floor(100 * position / room));
}

} // namespace

void WallpaperPlacement::placeFromRegistry(const std::string& originX, const std::string& originY)
{
    left = originOrCentred(originX, screen.width(), image.width());
    top = originOrCentred(originY, screen.height(), image.height());
}

int WallpaperPlacement::storedLeft() const { return static_cast<int>(std::floor(left)); }
int WallpaperPlacement::storedTop() const { return static_cast<int>(std::floor(top)); }
int WallpaperPlacement::percentX() const { return percentOf(left, screen.width(), image.width()); }
int WallpaperPlacement::percentY() const { return percentOf(top, screen.height(), image.height()); }

QColor DesktopColourFromText(const std::string& text)
{
    std::istringstream words(text);
    int parts[3];
    for (int& part : parts) {
        std::string word;
        // Each of the first three words must be one to three digits; any words after the third are
        // ignored.
        if (!(words >> word) || word.size() > 3 || word.find_first_not_of("0123456789") != std::string::npos)
            return QColor(0, 128, 128); // Windows' own desktop colour
        part = std::stoi(word);
        if (part > 255)
            return QColor(0, 128, 128);
    }
    return QColor(parts[0], parts[1], parts[2]);
}

bool IsStretchedStyle(const std::string& wallpaperStyle)
{
    return wallpaperStyle != kRegError && SettingNumber(wallpaperStyle) == 2;
}

} // namespace kivora::desktop
