#pragma once
// Where the program lives on the machine and what it is called: the program
// folder and executable name come from the system's name for the running
// program's file (GetModuleFileNameA).
#include <string>

namespace kivora {

// The program folder without a trailing "\" (for example "C:\KIVORA").
std::string AppPath();
// The executable's name without folder and extension (for example "Kivora").
std::string AppExeName();
// The machine's ANSI code page (932 or 1252): the code page of every byte
// string the platform layer hands out.
int AppCodePage();
// Twips per screen pixel (15 at 96 dpi), horizontally and vertically alike.
int TwipsPerPixelX();
int TwipsPerPixelY();

} // namespace kivora
