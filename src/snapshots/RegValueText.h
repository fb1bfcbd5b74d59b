#pragma once
// One registry value read whole and written as a line of a REGEDIT4 file,
// in the form the registry editor reads back to the same type and bytes:
//
//   "Name"="text"             REG_SZ that ends in its NUL and holds no other
//                             NUL and no line break; backslashes and double
//                             quotes inside are written with a backslash
//   "Name"=dword:FF           REG_DWORD of 4 bytes, upper-case hexadecimal
//                             without leading zeros
//   "Name"=hex:01,A0          REG_BINARY
//   "Name"=hex(2):25,00,...   any other type (REG_EXPAND_SZ, REG_MULTI_SZ
//                             ...), and REG_SZ or REG_DWORD data that the
//                             forms above cannot carry exactly
// Names and texts are code-page bytes.
#include "winsim/api/Win32Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace kivora::snapshots {

struct RegValueData {
    winapi::DWORD type = 0;
    std::string bytes;
};

enum class ValueReadError { KeyMissing, ValueMissing };

struct ValueRead {
    std::optional<RegValueData> value;
    ValueReadError error = ValueReadError::ValueMissing; // when there is no value
};

// The value's type and all its bytes, however long.
ValueRead ReadRegistryValue(winapi::HKEY root, const std::string& subKey, const std::string& valueName);

// The text in double quotes with "\" and "\"" escaped, as REGEDIT4 writes it.
std::string QuotedRegText(std::string_view text);

// What follows the "=" of the value's line.
std::string RegDataText(const RegValueData& value);

// The whole value line, without its line end.
std::string RegValueLine(std::string_view valueName, const RegValueData& value);

} // namespace kivora::snapshots
