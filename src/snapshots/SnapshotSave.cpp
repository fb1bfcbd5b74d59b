/*
 * Saves one function of the current function file as a REGEDIT4 snapshot. SaveSnapshot reads each
 * numbered entry with readEntry and hands it to saveEntry, which resolves a registry placeholder,
 * writes a single value through mekereg, or exports a whole key. Each part file is read back,
 * bodyOf strips its header, and the bodies are appended under one header line. Part files are
 * deleted before and after each entry. Any entry that fails is listed in the result, and the
 * target is written only when at least one entry was saved.
 */
#include "snapshots/SnapshotSave.h"

#include "platform/Module_ini.h"
#include "platform/RegEditor.h"
#include "snapshots/FunctionFile.h"
#include "snapshots/RegValueText.h"
#include "winsim/api/Files.h"
#include "winsim/api/Profile.h"

#include <optional>
#include <vector>

namespace kivora::snapshots {

namespace {

constexpr const char* kHeader = "REGEDIT4";
constexpr const char* kLineEnd = "\r\n";

// An entry of the current function file, whole: nullopt when it is absent.
std::optional<std::string> readEntry(const std::string& section, const std::string& key)
{
    // Large enough for any line a profile file holds; a longer entry comes
    // back cut, and is refused as too long all the same.
    std::vector<char> buffer(32768);
    const auto length =
        winapi::GetPrivateProfileStringA(section.c_str(), key.c_str(), kNoEntry, buffer.data(),
                                         static_cast<winapi::DWORD>(buffer.size()), CurrentIniFile().c_str());
    // GetPrivateProfileStringA returns the count of characters copied, without the terminator, so
    // value holds exactly the entry's text or the kNoEntry default.
    std::string value(buffer.data(), length);
    if (value == kNoEntry)
        return std::nullopt;
    return value;
}

// The pieces of a text split at every comma.
std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        // Each search starts just past a comma, where a character begins, so FindFirstSeparator's
        // character rule holds. "HKCU,Software\X,Val" gives three pieces, "a,,b" gives "a", "" and
        // "b", and a text without a comma gives itself.
        const std::size_t comma = FindFirstSeparator(std::string_view(text).substr(start), ',');
        if (comma == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma));
        start += comma + 1;
    }
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // Stepping past the inserted text keeps replaced data from being searched again; `from` always
    // has its two parentheses, so it is never empty.
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
    return text;
}

// The entry with its placeholder replaced by the string data it names;
// nullopt, with the reason in `why`, when it names no readable text value.
std::optional<std::string> resolvePlaceholder(const std::string& entry, const std::string& placeholder,
                                              std::string& why)
{
    const auto pieces = splitAtCommas(placeholder);
    // Pieces after the third are ignored: "HKEY_CURRENT_USER,Control Panel\desktop,Wallpaper,x"
    // uses the first three.
    if (pieces.size() < 3) {
        why = "the placeholder (" + placeholder + ") does not name a root, a key and a value";
        return std::nullopt;
    }
    const auto root = ResolveRootName(pieces[0]);
    // A name that is neither a root name nor a number resolves to 0, and is refused here.
    if (!root || *root == 0) {
        why = "the placeholder's root " + pieces[0] + " is not a registry root";
        return std::nullopt;
    }
    const ValueRead read = ReadRegistryValue(*root, pieces[1], pieces[2]);
    if (!read.value || (read.value->type != winapi::REG_SZ && read.value->type != winapi::REG_EXPAND_SZ)) {
        why = "the placeholder's value " + pieces[2] + " is not a text value in " + pieces[0] + "\\" + pieces[1];
        return std::nullopt;
    }
    const std::string& bytes = read.value->bytes;
    // The data is cut at its first NUL so the terminator never lands in the key path.
    const std::string data = bytes.substr(0, bytes.find('\0'));
    return replaceAll(entry, "(" + placeholder + ")", data);
}

// Saves one entry into `file`; "" when done, else why not.
std::string saveEntry(const std::string& entry, const std::string& file)
{
    const std::size_t comma = FindFirstSeparator(entry, ',');
    std::string keyPath = entry.substr(0, comma);
    // For "HKEY_CURRENT_USER\Control Panel\desktop,Wallpaper" the key path is the part before the
    // comma and the value name is "Wallpaper". A trailing comma leaves the name empty, and the
    // entry is exported as a key.
    const std::string valueName = comma == std::string::npos ? std::string() : entry.substr(comma + 1);
    const std::string placeholder = inValue(entry);
    // A placeholder takes precedence: the resolved text becomes the key path, even when the entry
    // also has a comma.
    if (!placeholder.empty()) {
        std::string why;
        const auto resolved = resolvePlaceholder(entry, placeholder, why);
        if (!resolved)
            return why;
        keyPath = *resolved;
    } else if (!valueName.empty()) {
        return mekereg(keyPath, valueName, file);
    }
    if (!RegExportKey(file, keyPath))
        return "the registry editor exported nothing (no such key?)";
    return {};
}

// The lines of a part file after its "REGEDIT4" header, each with its line end.
std::string bodyOf(const std::string& part)
{
    std::string body;
    std::size_t start = 0;
    while (start < part.size()) {
        std::size_t end = part.find('\n', start);
        end = end == std::string::npos ? part.size() : end + 1;
        std::string line = part.substr(start, end - start);
        start = end;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        const std::size_t last = line.find_last_not_of(" \t");
        // Each line that is "REGEDIT4" after trimming spaces and tabs is dropped, so only the
        // joined file's own header remains.
        if (first != std::string::npos && line.substr(first, last - first + 1) == kHeader)
            continue;
        // Line ends become CRLF: "REGEDIT4\n\n[K]\n" gives "\r\n[K]\r\n", keeping the blank line
        // that separates each part's keys from the previous part.
        body += line + kLineEnd;
    }
    return body;
}

std::string partFile(const SnapshotRequest& request, long long index)
{
    // Entry 2 of "Desktop.reg" in "C:\snap\" goes to "C:\snap\2Desktop.reg".
    return request.folder + std::to_string(index) + request.fileName;
}

} // namespace

std::string mekereg(const std::string& keyPath, const std::string& valueName, const std::string& file)
{
    const auto parts = SplitKeyPath(keyPath);
    if (!parts)
        return "no root name before a backslash";
    const auto root = ResolveRootName(parts->rootName);
    // The header must name the root as the registry editor reads it back.
    const std::string rootName = root ? RootNameOf(*root) : std::string();
    if (rootName.empty())
        return parts->rootName + " is not a registry root";
    const ValueRead read = ReadRegistryValue(*root, parts->subKey, valueName);
    if (!read.value)
        return read.error == ValueReadError::KeyMissing ? "no such key" : "no such value";
    // The file holds the header, one blank line, the key line and the one value line, each ending
    // in CRLF.
    const std::string text = std::string(kHeader) + kLineEnd + kLineEnd + "[" + rootName + "\\" + parts->subKey + "]" +
                             kLineEnd + RegValueLine(valueName, *read.value) + kLineEnd;
    if (!winapi::WriteTextFile(file, text))
        return "cannot write " + file;
    return {};
}

SnapshotResult SaveSnapshot(const SnapshotRequest& request)
{
    SnapshotResult result;
    const long long count = CountOf(ReadIni(request.functionName, "num"));
    if (count < 1) {
        // With no entries the result is not written, so complete() is false and the target is left
        // untouched.
        result.notSaved.push_back("[" + request.functionName + "] lists no entries");
        return result;
    }
    std::string joined = std::string(kHeader) + kLineEnd;
    bool anySaved = false;
    for (long long i = 1; i <= count; ++i) {
        const std::string part = partFile(request, i);
        // A part left from an earlier run never counts.
        winapi::DeleteFileA(part.c_str());
        const auto entry = readEntry(request.functionName, std::to_string(i));
        std::string why;
        if (!entry)
            why = "missing";
        else if (entry->size() > kMaxEntryLength)
            why = "longer than " + std::to_string(kMaxEntryLength) + " bytes";
        else
            why = saveEntry(*entry, part);
        std::optional<std::string> text;
        // The part is read back only for an entry whose save succeeded; a failure from saveEntry
        // keeps its own reason.
        if (why.empty() && !(text = winapi::ReadTextFile(part)))
            why = "its part file cannot be read";
        if (why.empty()) {
            joined += bodyOf(*text);
            anySaved = true;
        } else {
            // An entry that is too long is shown cut to kMaxEntryLength; a missing entry shows an
            // empty text.
            const std::string shown = entry ? entry->substr(0, kMaxEntryLength) : std::string();
            result.notSaved.push_back(std::to_string(i) + "=" + shown + ": " + why);
        }
        winapi::DeleteFileA(part.c_str());
    }
    // When no entry was saved, the target is not written, so a file already at that path keeps its
    // contents.
    if (anySaved) {
        result.written = winapi::WriteTextFile(request.target, joined);
        if (!result.written)
            result.notSaved.push_back("cannot write " + request.target);
    }
    return result;
}

} // namespace kivora::snapshots
