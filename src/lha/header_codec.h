// Entry headers of levels 0, 1 and 2: parsing and writing.
#pragma once

#include <lha/archive.h>

#include <cstddef>
#include <span>

namespace lha::detail {

// Extended header types used here.
namespace ext {
constexpr std::uint8_t HeaderCrc = 0x00;
constexpr std::uint8_t FileName = 0x01;
constexpr std::uint8_t Directory = 0x02;  // components separated by 0xFF
constexpr std::uint8_t DosAttributes = 0x40;
constexpr std::uint8_t UnixMode = 0x50;
}  // namespace ext

constexpr std::uint8_t kOsId = 'W';  // Windows NT family: attributes are DOS bits, names keep their case

// Parses the header starting at `offset`. Throws FormatError saying what is
// wrong. The entry's packedSize is the size of the data alone. Level-0/1
// names are split at backslashes that are characters of their own in
// `codePage` (a Shift-JIS second byte 0x5C is part of the name), at '/'
// and at 0xFF; directory extended headers are split at 0xFF only.
ArchiveEntry decodeHeader(std::span<const std::uint8_t> image, std::size_t offset, int codePage);

// Cheap test used when searching past a program stub.
bool looksLikeHeader(std::span<const std::uint8_t> image, std::size_t offset);

// Header bytes for `entry` (components, methodId, sizes, crc, attributes,
// modified, isFolder are used) at header level 0, 1 or 2.
Bytes encodeHeader(const ArchiveEntry& entry, int level);

}  // namespace lha::detail
