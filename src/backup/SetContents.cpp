/*
 * Turns a catalogue back into a set's contents. CataloguePaths takes the file lines that follow
 * the closed header, NameCopies feeds them through one CopyNamer, and ReadSet uses the first
 * readable catalogue in a set folder and checks that each named copy, or Kivorasfx.exe, is
 * present. A CopyNamer keeps every name it has handed out, so a name depends on the paths asked
 * for before it. The writer and the reader get the same names only when both ask in catalogue
 * order, starting from the same catalogue name.
 */
#include "backup/SetContents.h"

#include "backup/DoBackupNT.h"
#include "backup/SetCatalogue.h"
#include "platform/CodePageText.h"
#include "platform/WindowsPath.h"
#include "winsim/api/Files.h"

#include <algorithm>

namespace kivora::backup {
namespace {

// Hidden and system entries are matched as well, so copies that keep those attributes are still
// found.
constexpr winapi::DWORD kAnyFile = winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM;

// "notes.txt", 2 -> "notes (2).txt"; the extension is what follows the last dot.
std::string numbered(const std::string& name, int n)
{
    const auto dot = FindLastSeparator(name, '.');
    const std::string suffix = " (" + std::to_string(n) + ")";
    // A leading dot is not taken as an extension: ".profile" gives ".profile (2)", while
    // "a.tar.gz" gives "a.tar (2).gz".
    return dot == std::string::npos || dot == 0 ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

bool isCatalogueName(const std::string& name)
{
    // Exactly six digits and ".txt" in any case, for example "050307.TXT".
    if (name.size() != 10 || UpperAscii(name.substr(6)) != ".TXT")
        return false;
    return std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only CR LF ends a line; a lone LF stays inside the line.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start)); // a last line without its line end
    return lines;
}

} // namespace

CopyNamer::CopyNamer(const std::string& catalogueName)
{
    for (const char* own :
         {kRestoreBatchName, "autorest.bat", "Kivorasfx.exe", "Kivorasfx.lzh", "BKLZH", kRepairFolderName})
        takenUpper_.push_back(UpperAscii(own));
    takenUpper_.push_back(UpperAscii(catalogueName));
}

std::string CopyNamer::nameFor(const std::string& fullPath)
{
    const std::string pathUpper = UpperAscii(fullPath);
    // A path already named (case ignored) gets its first name back and takes no new one.
    for (const auto& [path, name] : pathsUpper_)
        if (path == pathUpper)
            return name;
    const bool repairFile = IsRepairFile(fullPath);
    // Repair files are checked only against one another, so "repair\system._" and a "system._" in
    // the set folder can both exist.
    auto& takenUpper = repairFile ? takenInRepairUpper_ : takenUpper_;
    auto taken = [&](const std::string& name) {
        return std::find(takenUpper.begin(), takenUpper.end(), UpperAscii(name)) != takenUpper.end();
    };
    const std::string own = LastPathPiece(fullPath);
    std::string name = own;
    // Each try numbers the original name, never the previous try: with "NOTES.TXT" and "NOTES
    // (2).TXT" taken, the result is "notes (3).txt".
    for (int n = 2; taken(name); ++n)
        name = numbered(own, n);
    // The bare name is recorded before the folder is added, because repair names are compared
    // without it.
    takenUpper.push_back(UpperAscii(name));
    if (repairFile)
        name = std::string(kRepairFolderName) + "\\" + name;
    pathsUpper_.emplace_back(pathUpper, name);
    return name;
}

std::vector<SetEntry> NameCopies(const std::vector<std::string>& fullPaths, const std::string& catalogueName)
{
    CopyNamer namer(catalogueName);
    std::vector<SetEntry> entries;
    for (const auto& path : fullPaths)
        entries.push_back({path, namer.nameFor(path)});
    return entries;
}

std::optional<std::vector<std::string>> CataloguePaths(const std::string& catalogueText)
{
    const std::string rule(64, '*');
    const auto lines = splitLines(catalogueText);
    if (lines.empty() || lines.front() != rule)
        return std::nullopt;
    bool closed = false;
    std::vector<std::string> paths;
    // Every line up to and including the closing rule is part of the header and is skipped.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!closed) {
            closed = lines[i] == rule;
            continue;
        }
        // Header lines all hold "**"; a path never does.
        if (!lines[i].empty() && lines[i].find("**") == std::string::npos)
            paths.push_back(lines[i]);
    }
    if (!closed)
        return std::nullopt;
    return paths;
}

SetContents ReadSet(const std::string& setPath)
{
    SetContents set;
    // The first catalogue that parses is used, in the order FindFiles returns them.
    for (const auto& found : winapi::FindFiles(setPath + "\\*.txt", kAnyFile)) {
        if (!isCatalogueName(found.name))
            continue;
        const auto paths = CataloguePaths(winapi::ReadTextFile(setPath + "\\" + found.name).value_or(""));
        if (!paths)
            continue;
        set.catalogueName = found.name;
        set.entries = NameCopies(*paths, found.name);
        break;
    }
    // With no whole catalogue or an empty list, compressed and complete stay false.
    if (set.catalogueName.empty() || set.entries.empty())
        return set;
    set.compressed = !winapi::FindFiles(setPath + "\\Kivorasfx.exe", kAnyFile).empty();
    set.complete = set.compressed || std::all_of(set.entries.begin(), set.entries.end(), [&](const SetEntry& e) {
                       return !winapi::FindFiles(setPath + "\\" + e.copyName, kAnyFile).empty();
                   });
    return set;
}

} // namespace kivora::backup
