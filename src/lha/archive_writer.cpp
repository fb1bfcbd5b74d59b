/*
 * Writes LHA archives entry by entry to an OutputFile, counting every emitted byte in written_ so
 * header positions are known without asking the file. Files already in memory are packed whole.
 * Files behind an OpenInput are streamed when the file can be rewritten, and open may then be
 * called a second time. A failed streamed entry is cut off with truncate. The ArchiveBuilder here
 * drives a writer over an in-memory Image.
 */
#include "archive_stream.h"
#include "header_codec.h"

#include <lha/archive.h>

#include <cstring>

namespace lha {
namespace {

// Sizes and CRC stay as a fresh entry has them; callers fill them in once known.
ArchiveEntry fileEntry(const std::vector<std::string>& components, Method method, std::uint8_t attributes,
                       const LocalTime& modified) {
    ArchiveEntry entry;
    entry.components = components;
    entry.methodId = std::string(methodId(method));
    entry.attributes = attributes;
    entry.modified = modified;
    return entry;
}

// Reads `in` to its end in pieces, handing each to `use`; returns the
// size and CRC-16 of what was read.
template <typename Use>
std::pair<std::uint64_t, std::uint16_t> readThrough(InputStream& in, Use use) {
    // The CRC is chained across pieces starting from 0, the same way the reader checks unpacked
    // data.
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece);
    std::uint64_t size = 0;
    std::uint16_t crc = 0;
    while (const std::size_t got = in.read(buffer.get(), kPiece)) {
        crc = crc16({buffer.get(), got}, crc);
        size += got;
        use(buffer.get(), got);
    }
    return {size, crc};
}

}  // namespace

ArchiveWriter::ArchiveWriter(OutputFile& out, Method method, int headerLevel)
    : out_(out), method_(method), headerLevel_(headerLevel) {
    if (method == Method::Lhd) throw FormatError("-lhd- is not a packing method");
    if (headerLevel < 0 || headerLevel > 2) throw FormatError("header level must be 0, 1 or 2");
}

void ArchiveWriter::put(const std::uint8_t* data, std::size_t size) {
    // All output passes through here, so written_ is the offset of the next byte counted from the
    // writer's first; truncate and rewrite take these counts as file offsets.
    out_.write(data, size);
    written_ += size;
}

void ArchiveWriter::addRaw(std::span<const std::uint8_t> bytes) { put(bytes.data(), bytes.size()); }

void ArchiveWriter::addFolder(const std::vector<std::string>& components, std::uint8_t attributes,
                              const LocalTime& modified) {
    ArchiveEntry entry =
        fileEntry(components, Method::Lhd, static_cast<std::uint8_t>(attributes | attr::Folder), modified);
    entry.isFolder = true;
    const Bytes header = detail::encodeHeader(entry, headerLevel_);
    put(header.data(), header.size());
}

void ArchiveWriter::addFile(const std::vector<std::string>& components, std::span<const std::uint8_t> data,
                            std::uint8_t attributes, const LocalTime& modified) {
    ArchiveEntry entry = fileEntry(components, Method::Lh0, attributes, modified);
    entry.originalSize = data.size();
    entry.crc = crc16(data);
    Bytes packed;
    if (method_ != Method::Lh0 && !data.empty()) {
        packed = compress(method_, data);
        // fileEntry set the id to -lh0-, and it changes only when the packed form is strictly
        // shorter. So 10 bytes that pack to 10 or 12 are stored, and the payload choice below
        // follows from the id.
        if (packed.size() < data.size()) entry.methodId = std::string(methodId(method_));
    }
    const auto payload = entry.methodId == methodId(Method::Lh0) ? data : std::span<const std::uint8_t>(packed);
    entry.packedSize = payload.size();
    const Bytes header = detail::encodeHeader(entry, headerLevel_);
    put(header.data(), header.size());
    put(payload.data(), payload.size());
}

void ArchiveWriter::addFile(const std::vector<std::string>& components, const OpenInput& open, std::uint8_t attributes,
                            const LocalTime& modified) {
    if (!out_.canRewrite()) {
        // The header must go first and cannot be filled in later: hold
        // the file in memory.
        Bytes data;
        readThrough(*open(),
                    [&](const std::uint8_t* bytes, std::size_t size) { data.insert(data.end(), bytes, bytes + size); });
        addFile(components, data, attributes, modified);
        return;
    }
    // The blank header is written with method_'s id; if the data ends up stored, -lh0- is swapped
    // in, and streamFile checks that the length stays the same.
    ArchiveEntry entry = fileEntry(components, method_, attributes, modified);
    const std::uint64_t headerAt = written_;
    try {
        streamFile(entry, open);
    } catch (...) {
        out_.truncate(headerAt);
        written_ = headerAt;
        throw;
    }
}

// Writes a header with the sizes and CRC still blank, the packed data after
// it, and then the header again with them filled in (same length: the
// fields are fixed-width). Data that does not shrink is read again and
// stored in place of the packed data.
void ArchiveWriter::streamFile(ArchiveEntry& entry, const OpenInput& open) {
    const std::uint64_t headerAt = written_;
    const Bytes blank = detail::encodeHeader(entry, headerLevel_);
    put(blank.data(), blank.size());
    const std::uint64_t dataAt = written_;
    bool packed = false;
    if (method_ != Method::Lh0) {
        // One Compressor is reused across files and restarted for each. Its output goes straight
        // to put, so packed bytes follow the header and count in written_.
        if (packer_) {
            packer_->restart();
        } else {
            packer_ = std::make_unique<Compressor>(
                method_, [this](const std::uint8_t* data, std::size_t size) { put(data, size); });
        }
        const auto [size, crc] =
            readThrough(*open(), [&](const std::uint8_t* data, std::size_t n) { packer_->write(data, n); });
        packer_->finish();
        entry.originalSize = size;
        entry.crc = crc;
        // The data counts as packed only if strictly shorter: a 1000-byte file that packs to 1000
        // is stored, and an empty file is always stored.
        packed = written_ - dataAt < size;
    }
    if (!packed) {
        // Drops any packed bytes and reads the input again through open, taking size and CRC from
        // this second read.
        out_.truncate(dataAt);
        written_ = dataAt;
        const auto [size, crc] = readThrough(*open(), [&](const std::uint8_t* data, std::size_t n) { put(data, n); });
        entry.methodId = std::string(methodId(Method::Lh0));
        entry.originalSize = size;
        entry.crc = crc;
    }
    entry.packedSize = written_ - dataAt;
    const Bytes header = detail::encodeHeader(entry, headerLevel_);
    // rewrite overwrites in place, so a header of another length would overlap the data after it.
    if (header.size() != blank.size()) throw FormatError("header changed its length");
    out_.rewrite(headerAt, header.data(), header.size());
}

void ArchiveWriter::addCopy(ArchiveReader& reader) {
    reader.copyRaw([&](const std::uint8_t* data, std::size_t size) { put(data, size); });
}

void ArchiveWriter::finish() {
    const std::uint8_t end = 0;
    put(&end, 1);
}

// An archive image growing in memory, rewritable like a file.
class ArchiveBuilder::Image final : public OutputFile {
public:
    void write(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    void commit() override {}
    bool canRewrite() const override { return true; }
    void rewrite(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override {
        std::memcpy(bytes.data() + offset, data, size);
    }
    void truncate(std::uint64_t size) override { bytes.resize(static_cast<std::size_t>(size)); }

    Bytes bytes;
};

ArchiveBuilder::ArchiveBuilder(Method method, int headerLevel)
    : image_(std::make_unique<Image>()), writer_(std::make_unique<ArchiveWriter>(*image_, method, headerLevel)) {}

ArchiveBuilder::~ArchiveBuilder() = default;

void ArchiveBuilder::addFolder(const std::vector<std::string>& components, std::uint8_t attributes,
                               const LocalTime& modified) {
    writer_->addFolder(components, attributes, modified);
}

void ArchiveBuilder::addFile(const std::vector<std::string>& components, std::span<const std::uint8_t> data,
                             std::uint8_t attributes, const LocalTime& modified) {
    writer_->addFile(components, data, attributes, modified);
}

void ArchiveBuilder::addCopy(std::span<const std::uint8_t> image, const ArchiveEntry& entry) {
    // Copies the header plus the packed data: headerOffset 100, dataOffset 130 and packedSize 50
    // copy the 80 bytes starting at offset 100.
    writer_->addRaw(image.subspan(static_cast<std::size_t>(entry.headerOffset),
                                  static_cast<std::size_t>(entry.dataOffset + entry.packedSize - entry.headerOffset)));
}

Bytes ArchiveBuilder::finish() {
    // A copy is returned, so image_ keeps no end byte and later entries still land before the one
    // added here.
    Bytes out = image_->bytes;
    out.push_back(0);
    return out;
}

}  // namespace lha
