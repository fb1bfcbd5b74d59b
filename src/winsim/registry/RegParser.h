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

#include <string>
#include <string_view>
#include <vector>

namespace winsim::reg {

struct RegEdit {
    enum class Kind { OpenKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::OpenKey;
    std::string key;  // OpenKey, DeleteKey: the path as written, root name included
    RegValue value;   // SetValue; DeleteValue uses the name only
    int line = 0;     // where it was written, counted from 1
};

struct RegParseResult {
    std::vector<RegEdit> edits;
    std::string error; // empty when the whole text was read
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

RegParseResult parseRegText(std::string_view text, int codePage);

} // namespace winsim::reg
