#pragma once
// Pictures from files of the machine, the one way the program loads them
// (the banner's pictures, the wallpaper): bitmaps, JPEG, GIF, PNG, icons,
// whatever the picture reader recognises by the file's content.
#include <QImage>
#include <string>

namespace kivora {

// The picture in the file at a Windows path (code-page bytes); a null image
// when the file is missing, unreadable or not a picture.
QImage LoadPicture(const std::string& path);

} // namespace kivora
