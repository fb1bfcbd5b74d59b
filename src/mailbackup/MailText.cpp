/*
 * Text work on code-page bytes with no shared state. ReplacePathPrefix and ReplaceIgnoringCase
 * share replaceMatches, which searches an upper-cased copy but copies from the original, so text
 * outside a replacement keeps its case. RewriteRegistryFile works at every byte offset and
 * replaces in place only when lengths agree. SplitLines and JoinLines turn a text into lines and
 * back, and JoinExports and WithoutStoreRoot work on those lines.
 */
#include "mailbackup/MailText.h"

#include "platform/CodePageText.h"

namespace kivora::mailbackup {
namespace {

// The bytes after which a match counts as a whole path or a path start; RewriteRegistryFile also
// accepts '/'.
bool endsPath(char c) { return c == '\\' || c == '"' || c == '\0' || c == ';' || c == ','; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && UpperAscii(text.substr(0, start.size())) == UpperAscii(start);
}

// Replaces the matches of `from` (any case) that `keep` accepts.
template <typename Accept>
std::string replaceMatches(std::string_view text, std::string_view from, std::string_view to, Accept accept)
{
    if (from.empty())
        return std::string(text);
    const std::string upperText = UpperAscii(text);
    const std::string upperFrom = UpperAscii(from);
    std::string out;
    std::size_t copied = 0;
    // Positions found in upperText are used directly on text. An accepted match resumes the search
    // at its end, so matches never overlap: "aa" replaced in "aaa" changes only the first two
    // bytes.
    for (std::size_t pos = FindText(upperText, upperFrom); pos != std::string::npos;) {
        const std::size_t end = pos + from.size();
        if (accept(end)) {
            out.append(text.substr(copied, pos - copied)).append(to);
            copied = end;
            pos = FindText(upperText, upperFrom, end);
        } else {
            // A rejected match moves the search one whole character on, so the retry never starts
            // inside a two-byte character.
            pos = FindText(upperText, upperFrom, pos + CharLength(text, pos));
        }
    }
    // With no accepted match, the result is a copy of text.
    return out.append(text.substr(copied));
}

} // namespace

std::string NetscapeFolder(std::string_view installDirectory)
{
    // A full path starts with a drive letter, a colon and a backslash; "C:" or a relative path
    // gives "".
    const bool fullPath = installDirectory.size() >= 3 && installDirectory[1] == ':' && installDirectory[2] == '\\';
    if (!fullPath)
        return {};
    // The search starts past "C:\\". A folder name that only holds the word also counts, so
    // "C:\\x\\MyNetscape\\y" gives "C:\\x\\MyNetscape".
    const std::size_t name = FindText(UpperAscii(installDirectory), "NETSCAPE", 3);
    if (name == std::string::npos)
        return {};
    const std::size_t end = FindText(installDirectory, "\\", name);
    // When no backslash follows, end is npos and the whole value is kept.
    return std::string(installDirectory.substr(0, end));
}

std::string DoubledBackslashes(std::string_view path)
{
    std::string out;
    for (std::size_t pos = 0; pos < path.size();) {
        const std::size_t length = CharLength(path, pos);
        out.append(path.substr(pos, length));
        // Only backslashes that are characters of their own are doubled; second bytes are copied
        // as they are.
        if (length == 1 && path[pos] == '\\')
            out += '\\';
        pos += length;
    }
    return out;
}

std::string ReplacePathPrefix(std::string_view text, std::string_view from, std::string_view to)
{
    const bool fromEndsFolder = !from.empty() && FindLastSeparator(from, '\\') == from.size() - 1;
    // A from that ends in a backslash already ends a folder, so any following byte is accepted.
    return replaceMatches(text, from, to,
                          [&](std::size_t end) { return fromEndsFolder || end == text.size() || endsPath(text[end]); });
}

std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to)
{
    return replaceMatches(text, from, to, [](std::size_t) { return true; });
}

RegistryFileRewrite RewriteRegistryFile(std::string_view bytes, std::string_view oldFolder, std::string_view newFolder)
{
    RegistryFileRewrite result;
    result.bytes = std::string(bytes);
    if (oldFolder.empty())
        return result;
    // A binary file: every byte offset is a possible start.
    std::vector<std::size_t> found;
    for (std::size_t pos = 0; pos + oldFolder.size() <= bytes.size();) {
        bool same = true;
        for (std::size_t i = 0; i < oldFolder.size() && same; ++i)
            same = lowerAscii(bytes[pos + i]) == lowerAscii(oldFolder[i]);
        const std::size_t end = pos + oldFolder.size();
        if (same && (end == bytes.size() || endsPath(bytes[end]) || bytes[end] == '/')) {
            found.push_back(pos);
            // After a hit the scan jumps past it, so overlapping occurrences count once.
            pos = end;
        } else {
            ++pos;
        }
    }
    result.replaced = static_cast<int>(found.size());
    if (found.empty())
        return result;
    // replaced still reports the occurrences found even though nothing is rewritten.
    if (oldFolder.size() != newFolder.size()) {
        result.structureKept = false;
        return result;
    }
    for (std::size_t pos : found)
        result.bytes.replace(pos, newFolder.size(), newFolder);
    return result;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final LF adds no empty line, so "a\r\nb\r\n" gives {"a", "b"}, but "a\n\nb" keeps the
    // empty middle line; an empty text gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}

std::string JoinExports(std::string_view first, std::string_view second)
{
    std::vector<std::string> lines = SplitLines(first);
    const std::vector<std::string> more = SplitLines(second);
    // Only the second text's first line is checked; the first text keeps its header.
    const bool header = !more.empty() && more.front() == "REGEDIT4";
    lines.insert(lines.end(), more.begin() + (header ? 1 : 0), more.end());
    return JoinLines(lines);
}

std::vector<std::string> WithoutStoreRoot(const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    bool continuing = false; // the previous line left out goes on
    for (const std::string& line : lines) {
        if (continuing || startsWithIgnoringCase(line, "\"Store Root\"=")) {
            // The dropped line's own last byte decides whether the next line is dropped too, so a
            // chain of lines ending in backslashes goes as one value.
            continuing = !line.empty() && line.back() == '\\';
            continue;
        }
        kept.push_back(line);
    }
    return kept;
}

std::string ProfileFolder(std::string_view applicationData)
{
    constexpr std::string_view kName = "\\Application Data";
    // The strict > keeps a text that is only "\\Application Data" unchanged.
    if (applicationData.size() > kName.size() &&
        UpperAscii(applicationData.substr(applicationData.size() - kName.size())) == UpperAscii(kName))
        return std::string(applicationData.substr(0, applicationData.size() - kName.size()));
    return std::string(applicationData);
}

std::string ExpandUserProfile(std::string_view storeRoot, std::string_view applicationData)
{
    return ReplaceIgnoringCase(storeRoot, "%UserProfile%", ProfileFolder(applicationData));
}

} // namespace kivora::mailbackup
