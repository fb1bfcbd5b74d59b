// Fuzzes everything that reads untrusted archive bytes: header parsing of
// all levels, the search past a program stub, the -lh5- family decoder
// and the path checks. Inputs starting with "RAW" go straight to the
// decoder: byte 3 picks the method, bytes 4-5 the unpacked size. Inputs
// starting with "ENC" are packed with every method and must unpack to
// themselves.
//
// Names are read both as Western (1252) and as Shift-JIS (932) bytes. An
// entry the path check lets through must, once joined below a destination
// and split again the way a Volume splits it, stay below that destination.
#include <lha/archive.h>

#include "entry_safety.h"
#include "win_path.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uint64_t kMaxUnpacked = 1u << 20;  // keeps single runs fast

void ignore(const std::uint8_t*, std::size_t) {}

void fuzzDecoder(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return;
    static constexpr lha::Method kMethods[] = {lha::Method::Lh5, lha::Method::Lh6, lha::Method::Lh7};
    const lha::Method method = kMethods[data[3] % 3];
    const std::uint64_t unpacked = static_cast<std::uint64_t>(data[4]) << 8 | data[5];
    try {
        lha::decompress(method, {data + 6, size - 6}, unpacked * 4, ignore);
    } catch (const lha::FormatError&) {
    }
}

void checkSafeEntryStaysInside(const lha::ArchiveEntry& entry, int codePage) {
    if (!lha::detail::unsafeReason(entry, codePage).empty()) return;
    std::string target = "D:\\Dest";
    for (const std::string& piece : entry.components) target = lha::detail::joinPath(target, piece, codePage);
    const std::vector<std::string> parts = lha::detail::splitPath(target, codePage);
    if (parts.size() < 3 || parts[0] != "D:" || parts[1] != "Dest") std::abort();
    for (std::size_t i = 2; i < parts.size(); ++i)
        if (parts[i] == ".." || parts[i] == "." || parts[i].find(':') != std::string::npos) std::abort();
}

void fuzzEncoder(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data + 3, size - 3);
    for (const lha::Method method : {lha::Method::Lh5, lha::Method::Lh6, lha::Method::Lh7}) {
        const lha::Bytes packed = lha::compress(method, input);
        const lha::Bytes unpacked = lha::decompress(method, packed, input.size());
        if (!std::equal(unpacked.begin(), unpacked.end(), input.begin(), input.end())) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 3 && data[0] == 'E' && data[1] == 'N' && data[2] == 'C') {
        fuzzEncoder(data, size);
        return 0;
    }
    if (size >= 3 && data[0] == 'R' && data[1] == 'A' && data[2] == 'W') {
        fuzzDecoder(data, size);
        return 0;
    }
    const std::span<const std::uint8_t> image(data, size);
    for (const int codePage : {1252, 932}) {
        for (const lha::ArchiveEntry& entry : lha::listArchive(image, codePage).entries)
            checkSafeEntryStaysInside(entry, codePage);
    }
    const lha::Listing listing = lha::listArchive(image);
    for (const lha::ArchiveEntry& entry : listing.entries) {
        (void)entry.path();
        if (entry.isFolder || entry.originalSize > kMaxUnpacked) continue;
        try {
            lha::unpackEntry(image, entry, ignore);
        } catch (const lha::FormatError&) {
        }
    }
    return 0;
}
