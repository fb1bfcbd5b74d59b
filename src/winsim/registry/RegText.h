#pragma once
// Writing the registry editor's text format: a first line "REGEDIT4", then
// for each key a line with its full path in square brackets, one line per
// value and a blank line; CR LF line ends; bytes in the machine's code page.
//
//   "Name"="text"        REG_SZ: the text and one terminating NUL
//   @=...                the key's default value
//   "N"=dword:0000002a   REG_DWORD of exactly 4 bytes
//   "B"=hex:01,02        REG_BINARY
//   "E"=hex(2):25,00     any other type, or text that the quoted form cannot
//                        carry exactly (no NUL at its end, a NUL or a line
//                        break inside), as hex(type)
//
// Inside quotes a backslash and a double quote are written with a backslash
// before them. Long hex lists are continued on the next line after ",\".
#include "winsim/registry/KeyNode.h"

#include <functional>
#include <string>
#include <string_view>

namespace winsim::reg {

inline constexpr std::string_view kRegHeader = "REGEDIT4";

// True when every lead byte of the code page in `text` is followed by a trail
// byte. Only such a text reads back from its quoted form as it was written:
// a lone lead byte would take the closing quote for its second half.
bool isWellFormedText(std::string_view text, int codePage);

// True when a value's data is written as a text in double quotes.
bool fitsQuotedForm(std::uint32_t type, std::string_view data, int codePage);

// A text in double quotes, with backslashes and double quotes escaped.
std::string quoted(std::string_view text, int codePage);
void appendQuoted(std::string_view text, int codePage, std::string& out);

// The data of a value as it follows the "=" of its line, on one line.
std::string formatData(std::uint32_t type, std::string_view data, int codePage);

// A whole value line without its line end, hex lists wrapped.
std::string formatValueLine(const RegValue& value, int codePage);
void appendValueLine(std::string_view name, std::uint32_t type, std::string_view data, int codePage, std::string& out);
// Whether `written`, the text after the "=" of a value line that starts at
// `column` (its hex list's lines joined by CR LF), is exactly what the
// writer writes for that data in the hex form.
bool isWrittenHexData(std::string_view written, std::size_t column, std::uint32_t type, std::string_view data,
                      int codePage);

// Text too large to hold whole is written in pieces of about this size.
inline constexpr std::size_t kTextPiece = std::size_t(256) << 10;

// Calls `visit` for `key` and every key below it in the order a text lists
// them, parent first, sub-keys in enumeration order, with each one's full
// path (that of `key` is `path`).
using KeyVisitor = std::function<void(const KeyNode& key, const std::string& path)>;
void forEachKey(const KeyNode& key, const std::string& path, const KeyVisitor& visit);

// Appends the lines of `key` alone: its key line (with the full path
// `path`), a line for each value and a blank line.
void appendKeyLines(const KeyNode& key, std::string_view path, int codePage, std::string& out);

// Appends the lines of `key` and of every key below it.
void appendKeyTree(const KeyNode& key, const std::string& path, int codePage, std::string& out);

// The header line and the blank line after it.
std::string regTextHeader();

} // namespace winsim::reg
