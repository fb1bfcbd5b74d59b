#pragma once
#include "winsim/api/Win32Types.h"

#include <cstdint>

namespace winsim {

// DOS file attributes, with the values Windows uses.
enum Attribute : std::uint32_t {
    kReadOnly = 0x01,
    kHidden = 0x02,
    kSystem = 0x04,
    kVolume = 0x08,
    kDirectory = 0x10,
    kArchive = 0x20,
    kNormal = 0x80, // only as an answer for a file with no other attribute
};

// Win32 error codes, as the Windows surface's one table has them
// (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND ...): every winsim service answers
// with them.
using WinError = winapi::LONG;
using namespace winapi::errors;

} // namespace winsim
