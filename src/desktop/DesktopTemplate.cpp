#include "desktop/DesktopTemplate.h"

#include "platform/CodePageText.h"
#include "winsim/api/Files.h"

#include <string_view>

namespace kivora::desktop {
namespace {

constexpr std::string_view kWallpaperMark = "background:URL";
constexpr std::string_view kUrlEnd = ")";
constexpr std::string_view kLineEnd = " no-repeat\"></DIV>";

std::string placedLine(const std::string& line, int percentX, int percentY)
{
    if (FindText(line, kWallpaperMark) == std::string::npos)
        return line;
    const std::size_t urlEnd = FindText(line, kUrlEnd);
    const std::size_t ending = urlEnd == std::string::npos ? urlEnd : FindText(line, kLineEnd, urlEnd);
    // A line that does not have the shape the desktop writes is not ours to
    // cut up: it stays as it is.
    if (ending == std::string::npos)
        return line;
    const std::string head = line.substr(0, urlEnd + kUrlEnd.size());
    const std::string tail = line.substr(ending + 1); // from "no-repeat" on
    return " " + head + " " + std::to_string(percentX) + "% " + std::to_string(percentY) + "% " + tail;
}

} // namespace

std::string TemplatePathFor(const std::string& quickLaunchPath)
{
    constexpr std::string_view from = "Quick Launch";
    constexpr std::string_view to = "Desktop.htt";
    std::string path;
    std::size_t start = 0;
    for (std::size_t at = FindText(quickLaunchPath, from); at != std::string::npos;
         at = FindText(quickLaunchPath, from, start)) {
        path.append(quickLaunchPath, start, at - start).append(to);
        start = at + from.size();
    }
    return path.append(quickLaunchPath, start);
}

std::string PlaceWallpaperInTemplate(const std::string& page, int percentX, int percentY)
{
    std::string placed;
    placed.reserve(page.size() + 64);
    std::size_t start = 0;
    while (start < page.size()) {
        std::size_t end = page.find('\n', start); // a line feed is never part of a two-byte character
        if (end == std::string::npos)
            end = page.size();
        std::string line = page.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        placed += placedLine(line, percentX, percentY) + "\r\n";
        start = end + 1;
    }
    return placed;
}

TemplateRewrite RewriteTemplateFile(const std::string& path, int percentX, int percentY)
{
    // Hidden and system files count: the desktop keeps its page so.
    const winapi::DWORD attributes = winapi::GetFileAttributesA(path.c_str());
    if (attributes == winapi::INVALID_FILE_ATTRIBUTES || (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY))
        return TemplateRewrite::Missing;
    const auto page = winapi::ReadTextFile(path);
    if (!page)
        return TemplateRewrite::Failed;
    const std::string placed = PlaceWallpaperInTemplate(*page, percentX, percentY);
    // The whole new page goes to a file beside the template and is renamed
    // over it when complete, so a failed write leaves the old page. Only a
    // read-only template needs its attributes lifted for that, and every
    // attribute is put back afterwards, written or not.
    if (attributes & winapi::FILE_ATTRIBUTE_READONLY)
        winapi::SetFileAttributesA(path.c_str(), attributes & ~winapi::FILE_ATTRIBUTE_READONLY);
    const bool written = winapi::WriteTextFile(path, placed);
    winapi::SetFileAttributesA(path.c_str(), attributes);
    return written ? TemplateRewrite::Rewritten : TemplateRewrite::Failed;
}

} // namespace kivora::desktop
