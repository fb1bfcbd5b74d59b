// A window's position and size kept in the current INI file, in twips, under
// the section named after the window.
#include "platform/AppInfo.h"
#include "platform/Module_ini.h"

#include "platform/QtText.h"
#include "winsim/api/Profile.h"
#include "winsim/api/System.h"

#include <cmath>

#include <QWidget>

namespace kivora {

namespace {

std::string sectionOf(const QWidget& window) { return FromQt(window.objectName()); }

int toTwips(int pixels) { return pixels * TwipsPerPixelX(); }

int toPixels(int twips) { return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixelX())); }

// GetPrivateProfileInt hands back a signed number in an unsigned result.
int readInt(const std::string& section, const char* key, int fallback)
{
    return static_cast<int>(winapi::GetPrivateProfileIntA(section.c_str(), key, fallback, CurrentIniFile().c_str()));
}

// (screen - window) / 2, a half going to the even neighbour.
int centred(int screen, int window) { return static_cast<int>(std::nearbyint((screen - window) / 2.0)); }

} // namespace

void SaveFormPlace(QWidget& window)
{
    const std::string section = sectionOf(window);
    WriteIni(section, "Top", std::to_string(toTwips(window.y())));
    WriteIni(section, "Left", std::to_string(toTwips(window.x())));
    WriteIni(section, "Width", std::to_string(toTwips(window.width())));
    WriteIni(section, "Height", std::to_string(toTwips(window.height())));
}

void LoadFormPlace(QWidget& window)
{
    const std::string section = sectionOf(window);
    const int screenWidth = winapi::ScreenWidthPixels() * winapi::TwipsPerPixel();
    const int screenHeight = winapi::ScreenHeightPixels() * winapi::TwipsPerPixel();
    // The position is worked out from the size the window has now, before
    // any saved size is applied.
    const int width = toTwips(window.width());
    const int height = toTwips(window.height());

    int top = readInt(section, "top", centred(screenHeight, height));
    if (top > screenHeight)
        top = screenHeight - height;
    int left = readInt(section, "left", centred(screenWidth, width));
    if (left > screenWidth)
        left = screenWidth - width;
    window.move(toPixels(left), toPixels(top));

    if (const int savedWidth = readInt(section, "width", 0); savedWidth > 0)
        window.resize(toPixels(savedWidth), window.height());
    if (const int savedHeight = readInt(section, "height", 0); savedHeight > 0)
        window.resize(window.width(), toPixels(savedHeight));
}

} // namespace kivora
