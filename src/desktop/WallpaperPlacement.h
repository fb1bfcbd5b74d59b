#pragma once
// Where the wallpaper sits on the screen, in screen pixels, as the
// wallpaper window shows and stores it: read from the registry's texts,
// centred when no place is stored, and turned into the percentages of the
// Active Desktop's page.
#include <QColor>
#include <QSizeF>
#include <string>

namespace kivora::desktop {

struct WallpaperPlacement {
    QSizeF screen; // the preview's scale: the screen in pixels
    QSizeF image;  // the wallpaper's size on that scale
    double left = 0;
    double top = 0;

    // The stored WallpaperOriginX/Y texts ("err" when missing: centred).
    void placeFromRegistry(const std::string& originX, const std::string& originY);
    // What OK stores: left and top rounded down.
    int storedLeft() const;
    int storedTop() const;
    // The page's percentages: 100 x left / (screen - image), rounded down;
    // an image exactly as wide (high) as the screen is divided by the screen.
    int percentX() const;
    int percentY() const;
};

// The desktop colour of "Control Panel\Colors" Background ("R G B"): the
// first three numbers separated by blanks, each 0 to 255; Windows' standard
// desktop colour for a text without three such numbers ("err" included).
QColor DesktopColourFromText(const std::string& text);

// WallpaperStyle 2: the wallpaper is stretched over the screen.
bool IsStretchedStyle(const std::string& wallpaperStyle);

} // namespace kivora::desktop
