#pragma once
// Reading the registry editor's text format (see RegText.h) into a list of
// edits. Besides what the writer produces the reader takes what people and
// other writers put into such files: blank lines, ';' comment lines, blanks
// around "=", dword data of fewer than eight digits, upper-case hex digits,
// "[-KEY]" to delete a key and "NAME"=- to delete a value, and a backslash
// inside quotes before any character but '\' and '"' kept as it stands, so
// that "C:\WINDOWS" written without doubled backslashes reads as meant.
// Missing parent keys are not named: a key line implies every key above it.
#include "winsim/registry/KeyNode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace winsim::reg {

// How a line stands in the text, for a reader that keeps where each key's
// lines lie (RegTextSink::lineRead).
enum class LineForm {
    Written, // a key or value line exactly as the writer (RegText.h) writes what was read from it
    Blank,   // an empty line ended by CR LF, as the writer ends each key's lines
    Other,   // anything else: the header, a comment, a deletion, a line in another form
};

// A line's place in the text, from its first byte to after its line end;
// a value's hex list is one span with all its lines.
struct LineSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    LineForm form = LineForm::Other;
};

// What a reader does with each line of a text, in the order of the text.
// The views are valid only during the call. Each call returns an empty text
// to read on, or why the text cannot be taken, which ends the reading there.
class RegTextSink {
public:
    virtual ~RegTextSink() = default;
    // Whether the reader wants lineRead(); reading is quicker without.
    virtual bool keepsLayout() const { return false; }
    // Each line's span, after key(), setValue() or removeValue() were called for it.
    virtual void lineRead(const LineSpan&) {}
    // A "[KEY]" line, or a "[-KEY]" line when `remove`; `path` is as written, root name included.
    virtual std::string key(std::string_view path, bool remove) = 0;
    virtual std::string setValue(std::string_view name, std::uint32_t type, std::string_view data) = 0;
    virtual std::string removeValue(std::string_view name) = 0;
};

struct RegReadStatus {
    std::string error; // empty when the whole text was read
    int errorLine = 0; // counted from 1
    bool ok() const { return error.empty(); }
};

// Where a text is read from, a piece at a time.
class TextSource {
public:
    virtual ~TextSource() = default;
    // Puts up to `room` bytes at `into` and says how many; 0 at the end.
    virtual std::size_t read(char* into, std::size_t room) = 0;
};

// Reads the text line by line into `sink`. From a source, no more of the
// text is held than a buffer of a few lines' length.
RegReadStatus readRegText(std::string_view text, int codePage, RegTextSink& sink);
RegReadStatus readRegText(TextSource& source, int codePage, RegTextSink& sink);

struct RegEdit {
    enum class Kind { OpenKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::OpenKey;
    std::string key; // OpenKey, DeleteKey: the path as written, root name included
    RegValue value;  // SetValue; DeleteValue uses the name only
    int line = 0;    // where it was written, counted from 1
};

struct RegParseResult {
    std::vector<RegEdit> edits;
    std::string error; // empty when the whole text was read
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

// The whole text as a list of edits.
RegParseResult parseRegText(std::string_view text, int codePage);

} // namespace winsim::reg
