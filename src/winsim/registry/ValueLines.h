#pragma once
// Finding one value's lines in a hive file as the writer writes it, without
// reading the file into a tree. In such a file a line that begins with "["
// is a key line and nothing else (value lines begin with a quote or "@",
// the continued lines of a hex list with two blanks, and text that holds a
// line break is written as a hex list); a key's lines end with a blank line;
// no key and no value is given twice. A line feed is never part of a
// double-byte character, so the byte after one begins a character.
#include "winsim/io/FileReader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace winsim::reg {

struct ValueLines {
    enum class Status {
        found,
        absent,     // the key has no such value
        noKey,      // no key line names the key
        unreadable, // the file could not be read, or is not as the writer writes
    };
    Status status = Status::noKey;
    std::string keyLine;        // the key's line as it stands, its line end included
    std::uint64_t keyBegin = 0; // where the key's line begins
    // The value's lines, continued lines included; for an absent value the
    // empty stretch where a new one goes: after the key's last value line.
    std::uint64_t begin = 0, end = 0;
};

// Reads `file` from its start until past the lines of the value that a line
// beginning with `start` (as valueLineStart makes it) gives in the key whose
// full path is `keyPath`; names compared without regard to case.
ValueLines findValueLines(io::FileReader& file, std::string_view keyPath, std::string_view start, int codePage);

// How the writer begins the line of the value `name`: `"name"=`, or `@=`
// for the key's default value.
std::string valueLineStart(std::string_view name, int codePage);

// The path a key line names: the text between its brackets; empty when
// `line` is no key line.
std::string_view keyLinePath(std::string_view line);

} // namespace winsim::reg
