#pragma once
// Window geometry is designed in twips; the screen takes pixels at the
// machine's twips per pixel (15 at 96 dpi).
#include "platform/AppInfo.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace kivora {

inline int TwipsToPixelsX(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelX())); }
inline int TwipsToPixelsY(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelY())); }
inline int PixelsToTwipsX(int pixels) { return pixels * TwipsPerPixelX(); }
inline int PixelsToTwipsY(int pixels) { return pixels * TwipsPerPixelY(); }

// left, top, width, height in twips.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}
inline QSize TwipsSize(int width, int height) { return QSize(TwipsToPixelsX(width), TwipsToPixelsY(height)); }
inline QPoint TwipsPoint(int left, int top) { return QPoint(TwipsToPixelsX(left), TwipsToPixelsY(top)); }

} // namespace kivora
