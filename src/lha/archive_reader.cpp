#include "archive_stream.h"
#include "header_codec.h"

#include <lha/archive.h>

#include <algorithm>
#include <cstring>

namespace lha {
namespace {

using detail::BufferedInput;

std::string describe(const ArchiveEntry& entry) {
    std::string quoted(1, '\'');
    quoted += entry.path();
    quoted += '\'';
    return quoted;
}

std::uint16_t load16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Level-1 headers may chain extended headers without end; an archive
// whose header runs past this is taken as damaged.
constexpr std::size_t kMaxHeaderBytes = std::size_t{1} << 20;

// How many bytes the header at the current position takes, as far as its
// size fields say; fewer when the stream ends first (the decoder then says
// what is missing).
std::size_t headerLength(BufferedInput& in) {
    if (in.fill(22) < 22) return in.available();
    const int level = in.data()[20];
    if (level == 2) return load16(in.data());
    if (level != 0 && level != 1) return 22;
    std::size_t total = static_cast<std::size_t>(in.data()[0]) + 2;
    if (level == 0 || total < 24) return total;
    for (int links = 0; links <= 4096; ++links) {
        if (in.fill(total) < total) return in.available();
        const std::size_t next = load16(in.data() + total - 2);
        if (next < 3) return total;  // the end, or a size the decoder refuses
        total += next;
        if (total > kMaxHeaderBytes) throw FormatError("extended headers are too long");
    }
    return total;
}

// Checks length and CRC-16 of what `decode` produces while passing it on.
template <typename Decode>
void checkedUnpack(const ArchiveEntry& entry, Decode decode, const ByteSink& sink) {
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
        if (*method == Method::Lh0 && entry.packedSize != entry.originalSize)
            throw FormatError("stored size does not match original size");
        decode(*method, ByteSink(checking));
    } catch (const FormatError& e) {
        throw FormatError("entry " + describe(entry) + ": " + e.what());
    }
    if (produced != entry.originalSize) throw FormatError("entry " + describe(entry) + ": wrong unpacked size");
    if (crc != entry.crc) throw FormatError("entry " + describe(entry) + ": CRC mismatch (data is damaged)");
}

void copyStream(InputStream& in, const ByteSink& sink) {
    std::uint8_t buffer[1 << 15];
    while (const std::size_t got = in.read(buffer, sizeof buffer)) sink(buffer, got);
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
    detail::SpanInput input(image);
    ArchiveReader reader(input, codePage);
    try {
        while (auto entry = reader.next()) {
            // The reader learns that data is cut short only when it passes
            // over it; the image's size tells at once.
            if (entry->dataOffset + entry->packedSize > image.size()) {
                listing.error = "entry " + describe(*entry) + ": data is truncated (" +
                                std::to_string(image.size() - entry->dataOffset) + " of " +
                                std::to_string(entry->packedSize) + " bytes present)";
                return listing;
            }
            listing.entries.push_back(std::move(*entry));
        }
    } catch (const FormatError& e) {
        listing.error = e.what();
    }
    return listing;
}

void unpackEntry(std::span<const std::uint8_t> image, const ArchiveEntry& entry, const ByteSink& sink) {
    if (entry.dataOffset + entry.packedSize > image.size())
        throw FormatError("entry " + describe(entry) + ": data is truncated");
    const auto packed =
        image.subspan(static_cast<std::size_t>(entry.dataOffset), static_cast<std::size_t>(entry.packedSize));
    checkedUnpack(
        entry,
        [&](Method method, const ByteSink& out) {
            if (method == Method::Lh0) {
                out(packed.data(), packed.size());
            } else {
                decompress(method, packed, entry.originalSize, out);
            }
        },
        sink);
}

Bytes unpackEntry(std::span<const std::uint8_t> image, const ArchiveEntry& entry) {
    Bytes out;
    unpackEntry(image, entry,
                [&](const std::uint8_t* data, std::size_t size) { out.insert(out.end(), data, data + size); });
    return out;
}

ArchiveReader::ArchiveReader(InputStream& in, int codePage)
    : in_(std::make_unique<BufferedInput>(in)), codePage_(codePage) {}

ArchiveReader::~ArchiveReader() = default;

void ArchiveReader::copyArchiveTo(ByteSink sink) { copy_ = std::move(sink); }

// Finds the first header: at the start, or after a program stub. The
// search looks at a window that holds any level-2 header whole, and moves
// on by what it has looked at.
void ArchiveReader::locateStart() {
    constexpr std::size_t kWindow = std::size_t{1} << 17, kLongestHeader = std::size_t{1} << 16;
    BufferedInput& in = *in_;
    if (in.fill(kWindow) == 0) throw FormatError("archive is empty");
    for (;;) {
        const std::span<const std::uint8_t> window(in.data(), in.available());
        const bool last = window.size() < kWindow;  // the stream ends inside this window
        const std::size_t searchEnd = last ? window.size() : window.size() - kLongestHeader;
        // Every header has a '-' two bytes in.
        for (std::size_t at = 0; at < searchEnd && at + 22 <= window.size(); ++at) {
            const std::size_t scanEnd = std::min(searchEnd + 2, window.size());
            const void* hit = std::memchr(window.data() + at + 2, '-', scanEnd - (at + 2));
            if (!hit) break;
            at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - window.data()) - 2;
            if (detail::looksLikeHeader(window, at)) {
                in.consume(at);
                return;
            }
        }
        if (last) throw FormatError("no LHA header found");
        in.consume(searchEnd);
        in.fill(kWindow);
    }
}

[[noreturn]] void ArchiveReader::truncated() {
    damaged_ = done_ = true;
    const std::uint64_t present = current_->packedSize - dataLeft_;
    throw FormatError("entry " + describe(*current_) + ": data is truncated (" + std::to_string(present) + " of " +
                      std::to_string(current_->packedSize) + " bytes present)");
}

void ArchiveReader::finishData() {
    if (!current_) return;
    dataLeft_ -= in_->skip(dataLeft_);
    if (dataLeft_ > 0) truncated();
    current_.reset();
}

std::optional<ArchiveEntry> ArchiveReader::next() {
    if (done_) return std::nullopt;
    BufferedInput& in = *in_;
    try {
        if (!started_) {
            started_ = true;
            locateStart();
            if (copy_) in.observe(copy_);
        }
        finishData();
    } catch (const FormatError&) {
        damaged_ = done_ = true;
        throw;
    }
    if (in.fill(1) == 0) {
        done_ = true;  // an archive without its end byte ends with its last entry
        return std::nullopt;
    }
    if (in.data()[0] == 0) {
        in.consume(1);
        done_ = true;
        return std::nullopt;
    }
    const std::uint64_t offset = in.position();
    ArchiveEntry entry;
    try {
        const std::size_t length = headerLength(in);
        in.fill(length);
        entry = detail::decodeHeader({in.data(), std::min(length, in.available())}, 0, codePage_);
    } catch (const FormatError& e) {
        damaged_ = done_ = true;
        throw FormatError("entry " + std::to_string(count_ + 1) + " at offset " + std::to_string(offset) + ": " +
                          e.what());
    }
    const auto length = static_cast<std::size_t>(entry.dataOffset);
    rawHeader_.assign(in.data(), in.data() + length);
    in.consume(length);
    entry.headerOffset = offset;
    entry.dataOffset = offset + length;
    ++count_;
    dataLeft_ = entry.packedSize;
    current_ = entry;
    return entry;
}

void ArchiveReader::unpack(const ByteSink& sink) {
    if (!current_) throw FormatError("no entry to unpack");
    detail::LimitedInput data(*in_, dataLeft_);
    try {
        checkedUnpack(
            *current_,
            [&](Method method, const ByteSink& out) {
                if (method == Method::Lh0) {
                    copyStream(data, out);
                } else {
                    decompress(method, data, current_->originalSize, out);
                }
            },
            sink);
    } catch (const FormatError&) {
        // Data cut short is what is wrong, whatever the decoder made of it.
        dataLeft_ = data.left();
        dataLeft_ -= in_->skip(dataLeft_);
        if (data.ended() || dataLeft_ > 0) truncated();
        current_.reset();
        throw;
    } catch (...) {
        // The sink failed (a file that cannot be written): the next entry
        // is still found after what is left of this one.
        dataLeft_ = data.left();
        throw;
    }
    dataLeft_ = data.left();
    finishData();
}

void ArchiveReader::copyRaw(const ByteSink& sink) {
    if (!current_) throw FormatError("no entry to copy");
    sink(rawHeader_.data(), rawHeader_.size());
    detail::LimitedInput data(*in_, dataLeft_);
    try {
        copyStream(data, sink);
    } catch (...) {
        dataLeft_ = data.left();
        throw;
    }
    dataLeft_ = data.left();
    if (dataLeft_ > 0) truncated();
    current_.reset();
}

void ArchiveReader::readToEnd() {
    std::uint8_t buffer[1 << 15];
    while (in_->read(buffer, sizeof buffer) > 0) {
    }
}

}  // namespace lha
