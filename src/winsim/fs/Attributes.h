#pragma once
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

// Win32 error codes the file and registry services report.
enum WinError : long {
    kErrorSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorInvalidDrive = 15,
    kErrorWriteFault = 29,
    kErrorFileExists = 80,
    kErrorInvalidParameter = 87,
    kErrorDiskFull = 112,
    kErrorInsufficientBuffer = 122,
    kErrorInvalidName = 123,
    kErrorDirNotEmpty = 145,
    kErrorBadPathname = 161,
    kErrorAlreadyExists = 183,
    kErrorMoreData = 234,
    kErrorNoMoreItems = 259,
    kErrorBadFormat = 11,
    kErrorRegistryCorrupt = 1015,
};

} // namespace winsim
