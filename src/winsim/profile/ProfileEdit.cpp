/*
 * Builds new file contents from a parsed document's offsets. It returns nullopt when the edit
 * would change nothing, so callers can skip the write. Bytes outside the edited lines are copied
 * as they are, and new lines end with CR LF. withValue replaces an entry's line, appends an entry
 * to its section, or appends a new section at the end of the file. withoutKey and withoutSection
 * cut lines by their recorded ranges.
 */
#include "winsim/profile/ProfileEdit.h"

#include "winsim/profile/ProfileSyntax.h"

namespace winsim::profile {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Only the first line of a value is written: the value "a\nb" becomes "a=a" for key a.
std::string_view firstLine(std::string_view value) { return value.substr(0, value.find_first_of("\r\n")); }

std::string entryLine(std::string_view name, std::string_view value)
{
    std::string line(name);
    line += '=';
    line += firstLine(value);
    return line;
}

// Inserts whole lines at `at`, the end of a line. When that line is the last
// of the file and has no line break, it gets one first.
std::string insertLines(const std::string& bytes, std::size_t at, bool lineHasBreak, std::string_view lines)
{
    std::string out;
    out.reserve(bytes.size() + lines.size() + kLineBreak.size());
    out.append(bytes, 0, at);
    if (!lineHasBreak)
        out += kLineBreak;
    out += lines;
    out.append(bytes, at, std::string::npos);
    return out;
}

} // namespace

std::optional<std::string> withValue(const ProfileDocument& document, std::string_view section, std::string_view key,
                                     std::string_view value)
{
    const std::string& bytes = document.bytes();
    const std::string_view sectionName = trimArgumentSpaces(section);
    const std::string_view keyName = trimArgumentSpaces(key);

    const ProfileSection* found = document.findSection(sectionName);
    if (!found) {
        std::string lines = "[" + std::string(sectionName) + "]";
        lines += kLineBreak;
        lines += entryLine(keyName, value);
        lines += kLineBreak;
        // An empty file counts as ending with a break, so no empty line goes before the new
        // header.
        const bool endsWithBreak = bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
        return insertLines(bytes, bytes.size(), endsWithBreak, lines);
    }

    if (const ProfileEntry* entry = document.findEntry(*found, keyName)) {
        // Keeps the name as spelled in the file: setting "KEY" on the line "Key=1" writes "Key=2".
        std::string line = entryLine(entry->name, value);
        if (std::string_view(bytes).substr(entry->lineBegin, entry->lineEnd - entry->lineBegin) == line)
            return std::nullopt;
        std::string out;
        out.reserve(bytes.size() + line.size());
        out.append(bytes, 0, entry->lineBegin);
        out += line;
        // Copying resumes at lineEnd, so the old line break, whatever its kind, is kept.
        out.append(bytes, entry->lineEnd, std::string::npos);
        return out;
    }

    std::string lines = entryLine(keyName, value);
    lines += kLineBreak;
    // A section with no entries gets the line right after its header; if that header is the file's
    // last line and lacks a break, insertLines adds one first.
    if (found->entries.empty())
        return insertLines(bytes, found->headerBreakEnd, found->headerBreakEnd > found->headerEnd, lines);
    const ProfileEntry& last = found->entries.back();
    // The new entry goes after the section's last entry, so blank and comment lines that follow
    // that entry stay below the new line.
    return insertLines(bytes, last.breakEnd, last.breakEnd > last.lineEnd, lines);
}

std::optional<std::string> withoutKey(const ProfileDocument& document, std::string_view section, std::string_view key)
{
    const ProfileSection* found = document.findSection(section);
    const ProfileEntry* entry = found ? document.findEntry(*found, key) : nullptr;
    if (!entry)
        return std::nullopt;
    std::string out = document.bytes();
    // Erases the line together with its break; a last line without a break is erased to the end of
    // the file.
    out.erase(entry->lineBegin, entry->breakEnd - entry->lineBegin);
    return out;
}

std::optional<std::string> withoutSection(const ProfileDocument& document, std::string_view section)
{
    const ProfileSection* found = document.findSection(section);
    if (!found)
        return std::nullopt;
    const std::string& bytes = document.bytes();
    std::string out;
    out.reserve(bytes.size());
    out.append(bytes, 0, found->headerBegin);
    std::size_t kept = found->headerBreakEnd;
    // Copies only the gaps between entries. Comment and blank lines inside the section are kept,
    // while the header and every entry line with its break are dropped. A later section of the
    // same name remains and becomes the one that lookups find.
    for (const auto& entry : found->entries) {
        out.append(bytes, kept, entry.lineBegin - kept);
        kept = entry.breakEnd;
    }
    out.append(bytes, kept, std::string::npos);
    return out;
}

} // namespace winsim::profile
