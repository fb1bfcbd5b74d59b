#pragma once
// The screen: system parameters and the system colours, with the Win32
// contracts. The colours are the running session's (what Windows paints
// with), kept by the machine; `winsim status` shows them.
#include "winsim/api/Win32Types.h"

namespace winapi {

using COLORREF = DWORD; // 0x00BBGGRR

inline constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>(red & 0xFF) | static_cast<COLORREF>(green & 0xFF) << 8 |
           static_cast<COLORREF>(blue & 0xFF) << 16;
}
inline constexpr int GetRValue(COLORREF colour) { return static_cast<int>(colour & 0xFF); }
inline constexpr int GetGValue(COLORREF colour) { return static_cast<int>(colour >> 8 & 0xFF); }
inline constexpr int GetBValue(COLORREF colour) { return static_cast<int>(colour >> 16 & 0xFF); }

// System colour elements (the registry's "Control Panel\Colors" names in
// the comments). 26 to 28 exist from Windows 98 on.
inline constexpr int COLOR_SCROLLBAR = 0;                // Scrollbar
inline constexpr int COLOR_BACKGROUND = 1;               // Background: the desktop
inline constexpr int COLOR_ACTIVECAPTION = 2;            // ActiveTitle
inline constexpr int COLOR_INACTIVECAPTION = 3;          // InactiveTitle
inline constexpr int COLOR_MENU = 4;                     // Menu
inline constexpr int COLOR_WINDOW = 5;                   // Window
inline constexpr int COLOR_WINDOWFRAME = 6;              // WindowFrame
inline constexpr int COLOR_MENUTEXT = 7;                 // MenuText
inline constexpr int COLOR_WINDOWTEXT = 8;               // WindowText
inline constexpr int COLOR_CAPTIONTEXT = 9;              // TitleText
inline constexpr int COLOR_ACTIVEBORDER = 10;            // ActiveBorder
inline constexpr int COLOR_INACTIVEBORDER = 11;          // InactiveBorder
inline constexpr int COLOR_APPWORKSPACE = 12;            // AppWorkSpace
inline constexpr int COLOR_HIGHLIGHT = 13;               // Hilight
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;           // HilightText
inline constexpr int COLOR_BTNFACE = 15;                 // ButtonFace
inline constexpr int COLOR_BTNSHADOW = 16;               // ButtonShadow
inline constexpr int COLOR_GRAYTEXT = 17;                // GrayText
inline constexpr int COLOR_BTNTEXT = 18;                 // ButtonText
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;     // InactiveTitleText
inline constexpr int COLOR_BTNHIGHLIGHT = 20;            // ButtonHilight
inline constexpr int COLOR_3DDKSHADOW = 21;              // ButtonDkShadow
inline constexpr int COLOR_3DLIGHT = 22;                 // ButtonLight
inline constexpr int COLOR_INFOTEXT = 23;                // InfoText
inline constexpr int COLOR_INFOBK = 24;                  // InfoWindow
inline constexpr int COLOR_HOTLIGHT = 26;                // HotTrackingColor
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;   // GradientActiveTitle
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28; // GradientInactiveTitle

// The live colour of an element; 0 for an element the machine's Windows
// does not have.
COLORREF GetSysColor(int index);

// Sets `count` elements for the running session (the registry is not
// touched) and tells every window (WM_SYSCOLORCHANGE), which repaints.
// Elements the machine does not have are passed over. FALSE with
// ERROR_INVALID_PARAMETER for a negative count or missing arrays, and with
// ERROR_WRITE_FAULT when the machine cannot keep the colours (nothing is
// changed then).
BOOL SetSysColors(int count, const INT* elements, const COLORREF* colours);

// SystemParametersInfoA actions and flags.
inline constexpr UINT SPI_SETDESKPATTERN = 21;
inline constexpr UINT SPIF_UPDATEINIFILE = 0x01;
inline constexpr UINT SPIF_SENDCHANGE = 0x02;

// SPI_SETDESKPATTERN: Windows reads the desktop pattern again from the
// user's settings and repaints the desktop (the parameters are not used);
// SPIF_SENDCHANGE also tells every top-level window (WM_SETTINGCHANGE). The
// machine records each call in state/display.log. An action it does not
// know: FALSE with ERROR_INVALID_SPI_VALUE.
BOOL SystemParametersInfoA(UINT action, UINT parameter, void* data, UINT winIni);

} // namespace winapi
