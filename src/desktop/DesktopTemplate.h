#pragma once
// The page of the Active Desktop, Desktop.htt: the line that shows the
// wallpaper names it with background:URL(...) and places it with two
// percentages before " no-repeat"></DIV>". Moving the wallpaper rewrites
// those percentages; every other line stays as it is.
#include <string>

namespace kivora::desktop {

// Where the template lives: the Quick Launch folder's path with each
// "Quick Launch" (exactly so written) replaced by "Desktop.htt".
std::string TemplatePathFor(const std::string& quickLaunchPath);

// The page with the wallpaper placed at `percentX`/`percentY`, every line
// ended by CR LF. A wallpaper line becomes a blank, the line up to its first
// ")", a blank, "X% Y% " and the rest from "no-repeat" on; a wallpaper line
// without ")" or without the " no-repeat"></DIV>" ending is left as it is.
std::string PlaceWallpaperInTemplate(const std::string& page, int percentX, int percentY);

enum class TemplateRewrite {
    Missing,   // no template: nothing to do
    Rewritten, // the template holds the new place, with its attributes as before
    Failed     // it could not be read or replaced; the old one is untouched
};

// Rewrites the template file at `path`. The new page is written beside the
// old one and takes its place only when it is complete; the template keeps
// its attributes (hidden, system, read-only) and no other file is left.
TemplateRewrite RewriteTemplateFile(const std::string& path, int percentX, int percentY);

} // namespace kivora::desktop
