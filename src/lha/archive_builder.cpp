/*
 * Assembles an LHA archive image in memory. Each entry's encoded header is appended to image_, and
 * for files the payload follows it. finish hands out a copy with the end byte added. Entries taken
 * from another image are copied byte for byte without being decoded again.
 */
#include "header_codec.h"

#include <lha/archive.h>

namespace lha {

ArchiveBuilder::ArchiveBuilder(Method method, int headerLevel) : method_(method), headerLevel_(headerLevel) {
    if (method == Method::Lhd) throw FormatError("-lhd- is not a packing method");
    if (headerLevel < 0 || headerLevel > 2) throw FormatError("header level must be 0, 1 or 2");
}

void ArchiveBuilder::addFolder(const std::vector<std::string>& components, std::uint8_t attributes,
                               const LocalTime& modified) {
    ArchiveEntry entry;
    entry.components = components;
    entry.methodId = std::string(methodId(Method::Lhd));
    entry.attributes = static_cast<std::uint8_t>(attributes | attr::Folder);
    entry.modified = modified;
    entry.isFolder = true;
    const Bytes header = detail::encodeHeader(entry, headerLevel_);
    image_.insert(image_.end(), header.begin(), header.end());
}

void ArchiveBuilder::addFile(const std::vector<std::string>& components, std::span<const std::uint8_t> data,
                             std::uint8_t attributes, const LocalTime& modified) {
    ArchiveEntry entry;
    entry.components = components;
    entry.originalSize = data.size();
    // The CRC covers the original bytes, whatever method ends up used.
    entry.crc = crc16(data);
    entry.attributes = attributes;
    entry.modified = modified;
    Bytes packed;
    Method used = Method::Lh0;
    // Packing is tried only when a packing method was chosen and there is data. The packed form is
    // kept only if it is strictly shorter: 100 bytes that pack to 100 stay stored as -lh0- with
    // packedSize 100.
    if (method_ != Method::Lh0 && !data.empty()) {
        packed = compress(method_, data);
        if (packed.size() < data.size()) used = method_;
    }
    entry.methodId = std::string(methodId(used));
    const auto payload = used == Method::Lh0 ? data : std::span<const std::uint8_t>(packed);
    entry.packedSize = payload.size();
    const Bytes header = detail::encodeHeader(entry, headerLevel_);
    image_.insert(image_.end(), header.begin(), header.end());
    image_.insert(image_.end(), payload.begin(), payload.end());
}

void ArchiveBuilder::addCopy(std::span<const std::uint8_t> image, const ArchiveEntry& entry) {
    // The copy runs from the entry's header through the end of its packed data, so the entry's
    // offsets must refer to this same image.
    const auto begin = image.begin() + static_cast<std::ptrdiff_t>(entry.headerOffset);
    const auto end = image.begin() + static_cast<std::ptrdiff_t>(entry.dataOffset + entry.packedSize);
    image_.insert(image_.end(), begin, end);
}

Bytes ArchiveBuilder::finish() {
    // A copy is returned, so image_ keeps no end byte and entries added later still come before
    // the one appended here.
    Bytes out = image_;
    out.push_back(0);
    return out;
}

}  // namespace lha
