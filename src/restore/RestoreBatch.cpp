#include "restore/RestoreBatch.h"

#include "platform/AppInfo.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"
#include "winsim/api/Text.h"

namespace kivora {
namespace {

constexpr const char* kCrLf = "\r\n";

bool isLead(char byte)
{
    return winapi::IsDBCSLeadByteEx(static_cast<winapi::UINT>(AppCodePage()), static_cast<winapi::BYTE>(byte)) != 0;
}

// The position of the last backslash, read character by character (a
// Shift-JIS character may end in the byte 0x5C).
std::size_t lastSeparator(const std::string& path)
{
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < path.size(); i += isLead(path[i]) ? 2 : 1)
        if (path[i] == '\\')
            last = i;
    return last;
}

// True when DOS can name the file as it is: 1-8 characters, optionally a
// dot and 1-3 more, none of them a blank or a character DOS refuses.
bool isShortName(const std::string& name)
{
    const auto dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::string::npos && ext.empty()))
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (isLead(static_cast<char>(c))) {
            ++i;
            continue;
        }
        if (i == dot)
            continue;
        if (c <= ' ' || std::string("\"*+,./:;<=>?[\\]|").find(static_cast<char>(c)) != std::string::npos)
            return false;
    }
    return true;
}

std::string upper(std::string text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isLead(text[i])) {
            ++i;
            continue;
        }
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    return text;
}

// "attrib +r +h +s" for the flags the file has, "" when it has none of them.
std::string attributeFlags(std::uint32_t attributes)
{
    std::string flags;
    if (attributes & winapi::FILE_ATTRIBUTE_READONLY)
        flags += " +r";
    if (attributes & winapi::FILE_ATTRIBUTE_HIDDEN)
        flags += " +h";
    if (attributes & winapi::FILE_ATTRIBUTE_SYSTEM)
        flags += " +s";
    return flags;
}

} // namespace

RestoreBatch MakeRestoreBatch(const std::string& setFolder, const std::vector<std::string>& livePaths,
                              const std::string& bootDir)
{
    RestoreBatch batch;
    const std::string setShort = GetShortPath(setFolder);
    if (setShort.empty()) {
        for (const auto& live : livePaths)
            batch.leftOut.push_back(live + ": the backup set folder is missing");
        return batch;
    }
    std::string& out = batch.text;
    out += "CD " + setShort + kCrLf;
    out += setShort.substr(0, 2) + kCrLf;
    const bool packed =
        winapi::FileExists(setFolder + "\\kivorasfx.exe") && !winapi::FileExists(setFolder + "\\user.dat");
    if (packed)
        out += GetShortPath(setFolder + "\\kivorasfx.exe") + kCrLf;

    std::string finalLines; // after AUTOEXEC.BAT is back
    for (const auto& live : livePaths) {
        const auto cut = lastSeparator(live);
        if (cut == std::string::npos) {
            batch.leftOut.push_back(live + ": not a full path");
            continue;
        }
        const std::string folder = live.substr(0, cut);
        // The set's copy carries the live file's long name.
        std::string name = live.substr(cut + 1);
        const auto found = winapi::FindFiles(live, winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM |
                                                       winapi::FILE_ATTRIBUTE_READONLY);
        if (!found.empty())
            name = found.front().name;
        std::string source = GetShortPath(setFolder + "\\" + name);
        if (source.empty()) {
            // Not unpacked yet: only a name DOS can use as it is will do.
            if (!packed || !isShortName(name)) {
                batch.leftOut.push_back(live + ": the set holds no copy that DOS can name");
                continue;
            }
            source = setShort + "\\" + upper(name);
        }
        std::string target = GetShortPath(live);
        const std::uint32_t attributes = winapi::GetFileAttributesA(live.c_str());
        // The batch ends by renaming the saved "autoexec.rst" back over
        // AUTOEXEC.BAT: a restored AUTOEXEC.BAT goes there, or the rename
        // would undo it.
        if (upper(target.empty() ? live : target) == upper(bootDir + "autoexec.bat")) {
            out += "attrib -r -s -h " + source + kCrLf;
            out += "copy " + source + " " + bootDir + "autoexec.rst /Y /V" + kCrLf;
            if (attributes != winapi::INVALID_FILE_ATTRIBUTES && !attributeFlags(attributes).empty())
                finalLines += "attrib" + attributeFlags(attributes) + " " + bootDir + "autoexec.bat" + kCrLf;
            ++batch.files;
            continue;
        }
        const bool exists = !target.empty() && attributes != winapi::INVALID_FILE_ATTRIBUTES;
        if (!exists) {
            // Gone from its place: DOS can put it back only under a name it can write.
            const std::string folderShort = GetShortPath(folder);
            if (folderShort.empty() || !isShortName(name)) {
                batch.leftOut.push_back(live + ": it no longer exists and its name or folder has no DOS form");
                continue;
            }
            target = folderShort + "\\" + upper(name);
        }
        out += "attrib -r -s -h " + source + kCrLf;
        if (exists)
            out += "attrib -r -s -h " + target + kCrLf;
        out += "copy " + source + " " + target + " /Y /V" + kCrLf;
        if (exists && !attributeFlags(attributes).empty())
            out += "attrib" + attributeFlags(attributes) + " " + target + kCrLf;
        ++batch.files;
    }
    out += "attrib -r -s -h " + bootDir + "autoexec.bat" + kCrLf;
    out += "Del " + bootDir + "autoexec.bat" + kCrLf;
    out += "rename " + bootDir + "autoexec.rst " + "autoexec.bat" + kCrLf;
    out += finalLines;
    return batch;
}

} // namespace kivora
