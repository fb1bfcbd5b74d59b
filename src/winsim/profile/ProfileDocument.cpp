/*
 * Parses the bytes once, at construction, into sections and entries. These record byte offsets
 * rather than copies of values, so edits can splice the original bytes. parse splits the bytes
 * into lines and parseLine classifies each one. The folded-name maps point to the first section or
 * entry of each name, because emplace leaves an existing key alone. Lookups trim and fold the
 * caller's name with the same code page.
 */
#include "winsim/profile/ProfileDocument.h"

#include "winsim/profile/ProfileSyntax.h"

namespace winsim::profile {

ProfileDocument::ProfileDocument(std::string bytes, int codePage) : bytes_(std::move(bytes)), codePage_(codePage)
{
    parse();
}

void ProfileDocument::parse()
{
    // CR and LF are below 0x40 and so never the trail byte of a double-byte
    // character: a plain byte search finds the true line ends.
    const std::size_t size = bytes_.size();
    std::size_t pos = 0;
    while (pos < size) {
        // CR LF counts as one break, and a lone CR or LF each end a line. "a\r\r\nb" gives "a"
        // (break 1 to 2), an empty line (2 to 4) and "b".
        std::size_t end = bytes_.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = size;
        // A final line without a break keeps breakEnd equal to end; edits use this to tell whether
        // a break must be added.
        std::size_t breakEnd = end;
        if (breakEnd < size)
            breakEnd += (bytes_[end] == '\r' && end + 1 < size && bytes_[end + 1] == '\n') ? 2 : 1;
        parseLine(pos, end, breakEnd);
        pos = breakEnd;
    }
}

void ProfileDocument::parseLine(std::size_t begin, std::size_t end, std::size_t breakEnd)
{
    std::string_view line(bytes_.data() + begin, end - begin);
    std::size_t start = 0;
    while (start < line.size() && isFileBlank(line[start]))
        ++start;
    if (start == line.size() || line[start] == ';')
        return; // blank line or comment

    if (line[start] == '[') {
        // The name ends at the first ']' that is a character of its own, or
        // at the end of the line when the bracket is missing; what follows
        // the bracket is ignored.
        std::string_view rest = line.substr(start + 1);
        std::size_t close = findCharacter(rest, ']', codePage_);
        ProfileSection section;
        section.name = std::string(trimFileBlanks(rest.substr(0, close)));
        section.headerBegin = begin;
        section.headerEnd = end;
        section.headerBreakEnd = breakEnd;
        // A later section with the same folded name is still kept in sections_ and listed by
        // sectionNames. Lookups reach only the first, so entries under the later header are not
        // found by name.
        sectionByName_.emplace(foldName(section.name, codePage_), sections_.size());
        sections_.push_back(std::move(section));
        return;
    }

    std::size_t equals = line.find('=', start); // '=' is never a trail byte either
    if (equals == std::string_view::npos || sections_.empty())
        return; // not an entry, or an entry before the first section

    ProfileSection& section = sections_.back();
    std::string_view valueText = line.substr(equals + 1);
    std::string_view value = trimFileBlanks(valueText);
    ProfileEntry entry;
    // Leading blanks were already skipped through start, so "  key  = v" gives the name "key".
    entry.name = std::string(trimTrailingFileBlanks(line.substr(start, equals - start)));
    entry.lineBegin = begin;
    entry.lineEnd = end;
    entry.breakEnd = breakEnd;
    // An empty value is placed at the line end, giving an empty range; the position of a trimmed
    // empty view is not used.
    entry.valueBegin = value.empty() ? end : static_cast<std::size_t>(value.data() - bytes_.data());
    entry.valueEnd = entry.valueBegin + value.size();
    // As with sections, the first entry of a folded name wins; later duplicates stay in entries
    // and are listed by keyNames.
    section.entryByName.emplace(foldName(entry.name, codePage_), section.entries.size());
    section.entries.push_back(std::move(entry));
}

const ProfileSection* ProfileDocument::findSection(std::string_view name) const
{
    // Surrounding spaces of the caller's name are trimmed and the name is folded the same way as
    // parsed names, so " mail " finds "[Mail]".
    auto it = sectionByName_.find(foldName(trimArgumentSpaces(name), codePage_));
    return it == sectionByName_.end() ? nullptr : &sections_[it->second];
}

const ProfileEntry* ProfileDocument::findEntry(const ProfileSection& section, std::string_view key) const
{
    auto it = section.entryByName.find(foldName(trimArgumentSpaces(key), codePage_));
    return it == section.entryByName.end() ? nullptr : &section.entries[it->second];
}

std::string_view ProfileDocument::valueOf(const ProfileEntry& entry) const
{
    // Quotes are removed only when reading. The stored offsets keep them, so edits see and keep
    // the raw bytes.
    return stripMatchingQuotes(std::string_view(bytes_).substr(entry.valueBegin, entry.valueEnd - entry.valueBegin));
}

std::optional<std::string_view> ProfileDocument::value(std::string_view section, std::string_view key) const
{
    const ProfileSection* found = findSection(section);
    if (!found)
        return std::nullopt;
    const ProfileEntry* entry = findEntry(*found, key);
    if (!entry)
        return std::nullopt;
    // The view points into bytes_ and is valid only while this document lives.
    return valueOf(*entry);
}

std::vector<std::string> ProfileDocument::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& section : sections_)
        if (!section.name.empty())
            names.push_back(section.name);
    return names;
}

std::optional<std::vector<std::string>> ProfileDocument::keyNames(std::string_view section) const
{
    const ProfileSection* found = findSection(section);
    // nullopt means the section is missing. An existing section with no entries gives an empty
    // list, so callers can tell the two cases apart.
    if (!found)
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : found->entries)
        if (!entry.name.empty())
            names.push_back(entry.name);
    return names;
}

} // namespace winsim::profile
