#include "header_codec.h"

#include <lha/archive.h>

#include <cstring>

namespace lha {
namespace {

std::string describe(const ArchiveEntry& entry) {
    std::string quoted(1, '\'');
    quoted += entry.path();
    quoted += '\'';
    return quoted;
}

}  // namespace

std::string ArchiveEntry::path() const {
    std::string joined;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i) joined.push_back('\\');
        joined += components[i];
    }
    return joined;
}

std::size_t findArchiveStart(std::span<const std::uint8_t> image) {
    if (detail::looksLikeHeader(image, 0)) return 0;
    // A self-extracting program: the archive is the first valid header
    // after the stub.
    for (std::size_t at = 1; at + 22 <= image.size(); ++at) {
        const void* hit = std::memchr(image.data() + at + 2, '-', image.size() - at - 2);
        if (!hit) break;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - image.data()) - 2;
        if (detail::looksLikeHeader(image, at)) return at;
    }
    throw FormatError("no LHA header found");
}

Listing listArchive(std::span<const std::uint8_t> image, int codePage) {
    Listing listing;
    std::size_t offset = 0;
    try {
        offset = findArchiveStart(image);
    } catch (const FormatError& e) {
        listing.error = image.empty() ? "archive is empty" : e.what();
        return listing;
    }
    while (offset < image.size() && image[offset] != 0) {
        ArchiveEntry entry;
        try {
            entry = detail::decodeHeader(image, offset, codePage);
        } catch (const FormatError& e) {
            listing.error = "entry " + std::to_string(listing.entries.size() + 1) + " at offset " +
                            std::to_string(offset) + ": " + e.what();
            return listing;
        }
        const std::uint64_t end = entry.dataOffset + entry.packedSize;
        if (end > image.size()) {
            listing.error = "entry " + describe(entry) + ": data is truncated (" +
                            std::to_string(image.size() - entry.dataOffset) + " of " +
                            std::to_string(entry.packedSize) + " bytes present)";
            return listing;
        }
        listing.entries.push_back(std::move(entry));
        offset = static_cast<std::size_t>(end);
    }
    return listing;
}

void unpackEntry(std::span<const std::uint8_t> image, const ArchiveEntry& entry, const ByteSink& sink) {
    if (entry.dataOffset + entry.packedSize > image.size())
        throw FormatError("entry " + describe(entry) + ": data is truncated");
    const auto packed = image.subspan(static_cast<std::size_t>(entry.dataOffset),
                                      static_cast<std::size_t>(entry.packedSize));
    const auto method = methodFromId(entry.methodId);
    if (!method || *method == Method::Lhd)
        throw FormatError("entry " + describe(entry) + ": unsupported method " + entry.methodId);
    std::uint16_t crc = 0;
    std::uint64_t produced = 0;
    auto checking = [&](const std::uint8_t* data, std::size_t size) {
        crc = crc16({data, size}, crc);
        produced += size;
        sink(data, size);
    };
    try {
        if (*method == Method::Lh0) {
            if (entry.packedSize != entry.originalSize) throw FormatError("stored size does not match original size");
            checking(packed.data(), packed.size());
        } else {
            decompress(*method, packed, entry.originalSize, checking);
        }
    } catch (const FormatError& e) {
        throw FormatError("entry " + describe(entry) + ": " + e.what());
    }
    if (produced != entry.originalSize) throw FormatError("entry " + describe(entry) + ": wrong unpacked size");
    if (crc != entry.crc) throw FormatError("entry " + describe(entry) + ": CRC mismatch (data is damaged)");
}

Bytes unpackEntry(std::span<const std::uint8_t> image, const ArchiveEntry& entry) {
    Bytes out;
    unpackEntry(image, entry, [&](const std::uint8_t* data, std::size_t size) { out.insert(out.end(), data, data + size); });
    return out;
}

}  // namespace lha
