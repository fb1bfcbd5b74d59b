#pragma once
// A profile (INI) file as read: its bytes, untouched, and where each section
// and entry lies in them. Lookups follow Windows: names compared without
// regard to case, the first of two sections (or entries) of one name wins,
// lines before the first section belong to none, lines starting with ';' are
// comments and lines without '=' are not entries. Line breaks may be CR LF,
// LF or a lone CR.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace winsim::profile {

// One "name=value" line.
struct ProfileEntry {
    std::string name;           // trimmed, spelled as in the file
    std::size_t lineBegin = 0;  // first byte of the line
    std::size_t lineEnd = 0;    // where its line break starts
    std::size_t breakEnd = 0;   // just past its line break
    std::size_t valueBegin = 0; // the value, blanks trimmed
    std::size_t valueEnd = 0;
};

struct ProfileSection {
    std::string name; // trimmed, spelled as in the file
    std::size_t headerBegin = 0;
    std::size_t headerEnd = 0; // where the header's line break starts
    std::size_t headerBreakEnd = 0;
    std::vector<ProfileEntry> entries;
    std::unordered_map<std::string, std::size_t> entryByName; // folded name -> first entry
};

class ProfileDocument {
public:
    ProfileDocument(std::string bytes, int codePage);

    const std::string& bytes() const { return bytes_; }
    int codePage() const { return codePage_; }
    const std::vector<ProfileSection>& sections() const { return sections_; }

    // The first section or entry of that name (names as the caller passed
    // them: surrounding spaces are ignored).
    const ProfileSection* findSection(std::string_view name) const;
    const ProfileEntry* findEntry(const ProfileSection& section, std::string_view key) const;

    // The value as a reader gets it: trimmed, outer matching quotes removed.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    std::string_view valueOf(const ProfileEntry& entry) const;

    // Names in file order, duplicates included, nameless ones left out (an
    // empty name cannot be told from the end of a NUL-separated list).
    std::vector<std::string> sectionNames() const;
    std::optional<std::vector<std::string>> keyNames(std::string_view section) const;

private:
    void parse();
    void parseLine(std::size_t begin, std::size_t end, std::size_t breakEnd);

    std::string bytes_;
    int codePage_;
    std::vector<ProfileSection> sections_;
    std::unordered_map<std::string, std::size_t> sectionByName_; // folded name -> first section
};

} // namespace winsim::profile
