// Reading and writing LHA archives: streamed entry by entry from and to
// a Volume's files, or as images held in memory.
#pragma once

#include <lha/codec.h>
#include <lha/volume.h>

#include <functional>
#include <memory>
#include <optional>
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

namespace detail {
class BufferedInput;
}

// Reads an archive from a stream one entry at a time, holding no more than
// one header: a plain archive, or one behind a program stub. Offsets in
// the entries count from the start of the stream.
class ArchiveReader {
public:
    explicit ArchiveReader(InputStream& in, int codePage = 1252);
    ~ArchiveReader();

    // The next entry, passing over what is left of the current one's data;
    // nullopt at the end of the archive. Throws FormatError when the stream
    // holds no archive, a header is damaged or data is cut short; the
    // reader is then damaged() and has no more entries.
    std::optional<ArchiveEntry> next();
    // The current entry's data, unpacked and checked as unpackEntry does.
    // Throws FormatError naming the entry when it is damaged or cut short.
    void unpack(const ByteSink& sink);
    // The current entry's header and data exactly as stored.
    void copyRaw(const ByteSink& sink);
    // Hands every byte of the archive, from its first header on, to `sink`
    // as it is read. Call before the first next().
    void copyArchiveTo(ByteSink sink);
    // After the last entry: reads what follows the archive, so that
    // copyArchiveTo() gets the stream to its end.
    void readToEnd();
    bool damaged() const { return damaged_; }

private:
    void locateStart();
    void finishData();
    [[noreturn]] void truncated();

    std::unique_ptr<detail::BufferedInput> in_;
    int codePage_;
    ByteSink copy_;
    bool started_ = false, done_ = false, damaged_ = false;
    int count_ = 0;
    std::optional<ArchiveEntry> current_;
    Bytes rawHeader_;
    std::uint64_t dataLeft_ = 0;
};

// Opens the data of a file to be added; called again when the data turns
// out not to pack and is stored as it is.
using OpenInput = std::function<std::unique_ptr<InputStream>()>;

// Writes an archive entry by entry to an OutputFile. Each file is packed as
// it is read; its header is filled in afterwards where the file can be
// rewritten, so memory stays the same whatever the size of the entries.
class ArchiveWriter {
public:
    // headerLevel 0, 1 or 2 (level 2 is what the library normally writes).
    explicit ArchiveWriter(OutputFile& out, Method method = Method::Lh7, int headerLevel = 2);

    void addFolder(const std::vector<std::string>& components, std::uint8_t attributes, const LocalTime& modified);
    // Stores -lh0- instead when packing would not make the data smaller.
    // When reading or packing fails, nothing of the entry is left and the
    // IoError or FormatError is passed on.
    void addFile(const std::vector<std::string>& components, const OpenInput& open, std::uint8_t attributes,
                 const LocalTime& modified);
    void addFile(const std::vector<std::string>& components, std::span<const std::uint8_t> data,
                 std::uint8_t attributes, const LocalTime& modified);
    // Copies the reader's current entry verbatim (header and data).
    void addCopy(ArchiveReader& reader);
    // Raw bytes that belong to the archive as they are (copied entries).
    void addRaw(std::span<const std::uint8_t> bytes);
    // Writes the end-of-archive byte. Committing the file is the caller's.
    void finish();

private:
    void put(const std::uint8_t* data, std::size_t size);
    void streamFile(ArchiveEntry& entry, const OpenInput& open);

    OutputFile& out_;
    Method method_;
    int headerLevel_;
    std::uint64_t written_ = 0;
    std::unique_ptr<Compressor> packer_;  // made for the first file, restarted for the others
};

// Builds an archive image in memory, entry by entry.
class ArchiveBuilder {
public:
    explicit ArchiveBuilder(Method method = Method::Lh7, int headerLevel = 2);
    ~ArchiveBuilder();

    void addFolder(const std::vector<std::string>& components, std::uint8_t attributes, const LocalTime& modified);
    // Stores -lh0- instead when packing would not make the data smaller.
    void addFile(const std::vector<std::string>& components, std::span<const std::uint8_t> data,
                 std::uint8_t attributes, const LocalTime& modified);
    // Copies an entry of another image verbatim (header and data).
    void addCopy(std::span<const std::uint8_t> image, const ArchiveEntry& entry);

    // The image so far, closed with the end-of-archive byte.
    Bytes finish();

private:
    class Image;
    std::unique_ptr<Image> image_;
    std::unique_ptr<ArchiveWriter> writer_;
};

}  // namespace lha
