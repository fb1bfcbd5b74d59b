// Reading and building LHA archive images held in memory.
#pragma once

#include <lha/codec.h>
#include <lha/volume.h>

#include <span>
#include <string>
#include <vector>

namespace lha {

struct ArchiveEntry {
    // Path pieces exactly as stored (raw bytes, no separators).
    std::vector<std::string> components;
    std::string methodId;  // e.g. "-lh5-", as stored
    std::uint64_t packedSize = 0;
    std::uint64_t originalSize = 0;
    std::uint16_t crc = 0;
    std::uint8_t attributes = 0;
    LocalTime modified;
    int headerLevel = 0;
    bool isFolder = false;
    bool isSymlink = false;
    std::uint64_t headerOffset = 0;  // where the header starts in the image
    std::uint64_t dataOffset = 0;    // where the packed data starts

    // Components joined with backslashes.
    std::string path() const;
};

struct Listing {
    std::vector<ArchiveEntry> entries;
    // Empty when the whole archive was read; otherwise names the entry and
    // the damage that stopped the listing (entries before it are kept).
    std::string error;
};

// Where the first header starts: 0 for a plain archive, past the stub for
// a self-extracting program. Throws FormatError when there is none.
std::size_t findArchiveStart(std::span<const std::uint8_t> image);

// `codePage` is the one names are written in (see Volume::codePage()): with
// a double-byte code page a second byte 0x5C in a level-0/1 name is part of
// its character, not a folder separator.
Listing listArchive(std::span<const std::uint8_t> image, int codePage = 1252);

// Unpacks one file entry, checking its length and CRC-16. Throws
// FormatError naming the entry when the data is damaged or the method is
// not supported. A caller that writes the data must hold it back until
// this returns.
void unpackEntry(std::span<const std::uint8_t> image, const ArchiveEntry& entry, const ByteSink& sink);
Bytes unpackEntry(std::span<const std::uint8_t> image, const ArchiveEntry& entry);

// Builds an archive image entry by entry.
class ArchiveBuilder {
public:
    // headerLevel 0, 1 or 2 (level 2 is what the library normally writes).
    explicit ArchiveBuilder(Method method = Method::Lh7, int headerLevel = 2);

    void addFolder(const std::vector<std::string>& components, std::uint8_t attributes,
                   const LocalTime& modified);
    // Stores -lh0- instead when packing would not make the data smaller.
    void addFile(const std::vector<std::string>& components, std::span<const std::uint8_t> data,
                 std::uint8_t attributes, const LocalTime& modified);
    // Copies an entry of another image verbatim (header and data).
    void addCopy(std::span<const std::uint8_t> image, const ArchiveEntry& entry);

    // The image so far, closed with the end-of-archive byte.
    Bytes finish();

private:
    Method method_;
    int headerLevel_;
    Bytes image_;
};

}  // namespace lha
