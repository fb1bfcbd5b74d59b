// Self-extracting archives: a fixed 128-byte stub followed by an ordinary
// archive.
//
// Stub layout: "MZ", then the line "KIVORA-SFX/1\r\n", then a readable
// note ending in "\r\n" and 0x1A, zero padding up to byte 128. The first
// LHA header starts at byte 128. The simulated machine recognises the
// program by the first 16 bytes; other LHA tools find the archive by
// searching for the first header after the stub.
#pragma once

#include <lha/extract.h>

#include <span>
#include <string_view>

namespace lha {

constexpr std::string_view kSfxSignature = "MZKIVORA-SFX/1\r\n";
constexpr std::size_t kSfxStubSize = 128;

Bytes sfxStub();
bool isSelfExtracting(std::span<const std::uint8_t> bytes);
// The stub followed by `archive` (a plain archive image).
Bytes makeSelfExtracting(std::span<const std::uint8_t> archive);
// Writes the program `exePath`: the stub followed by the archive at
// `archivePath` (without any stub it had), copied as it is read and
// checked header by header. Throws FormatError when the archive is
// damaged, IoError when a file cannot be read or written; the program is
// then not made.
void writeSelfExtracting(Volume& volume, std::string_view archivePath, std::string_view exePath);
// Unpacks the program at `exePath` into the folder that holds it, keeping
// relative paths, reading it once from front to back. Throws IoError when
// the program cannot be read.
ExtractReport extractSelf(Volume& volume, std::string_view exePath);

}  // namespace lha
