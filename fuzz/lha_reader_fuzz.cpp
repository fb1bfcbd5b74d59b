// Fuzzes everything that reads untrusted archive bytes: header parsing of
// all levels, the search past a program stub, the -lh5- family decoder
// and the path checks. Inputs starting with "RAW" go straight to the
// decoder: byte 3 picks the method, bytes 4-5 the unpacked size. Inputs
// starting with "ENC" are packed with every method and must unpack to
// themselves.
//
// Names are read both as Western (1252) and as Shift-JIS (932) bytes. An
// entry the path check lets through must, once joined below a destination
// and resolved the way Windows resolves a path, stay below that
// destination. The archive is also read as a stream, a few bytes at a
// time, and every entry unpacked from it.
#include <lha/archive.h>

#include "archive_stream.h"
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

// The names of `path` as Windows resolves them: split at '\\' and '/'
// where a character starts, each name without its trailing dots and
// blanks (but "." and ".." stay), "." and empty names dropped, ".." taking
// the name before it away. Returns false when ".." would climb above the
// first `keep` names.
bool resolveLikeWindows(std::string_view path, int codePage, std::size_t keep, std::vector<std::string>& names) {
    std::string name;
    auto flush = [&] {
        while (!name.empty() && (name.back() == '.' || name.back() == ' ') && name != "." && name != "..") name.pop_back();
        if (name == "..") {
            if (names.size() <= keep) return false;
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        name.clear();
        return true;
    };
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t n = lha::detail::charLength(path, i, codePage);
        if (n == 1 && (path[i] == '\\' || path[i] == '/')) {
            if (!flush()) return false;
        } else {
            name.append(path.substr(i, n));
        }
        i += n;
    }
    return flush();
}

void checkSafeEntryStaysInside(const lha::ArchiveEntry& entry, int codePage) {
    if (!lha::detail::unsafeReason(entry, codePage).empty()) return;
    std::string target = "D:\\Dest";
    for (const std::string& piece : entry.components) target = lha::detail::joinPath(target, piece, codePage);
    std::vector<std::string> names;
    if (!resolveLikeWindows(target, codePage, 2, names)) std::abort();
    if (names.size() < 3 || names[0] != "D:" || names[1] != "Dest") std::abort();
    for (std::size_t i = 2; i < names.size(); ++i)
        if (names[i].find(':') != std::string::npos) std::abort();
}

// Hands out one to seven bytes per read.
class TrickleInput final : public lha::InputStream {
public:
    explicit TrickleInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        const std::size_t n = std::min({capacity, std::size_t{1} + turn_++ % 7, bytes_.size() - at_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer);
        at_ += n;
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0, turn_ = 0;
};

void readAsStream(std::span<const std::uint8_t> image) {
    TrickleInput input(image);
    lha::ArchiveReader reader(input);
    try {
        while (const auto entry = reader.next()) {
            if (entry->isFolder || entry->originalSize > kMaxUnpacked) continue;
            try {
                reader.unpack(ignore);
            } catch (const lha::FormatError&) {
                if (reader.damaged()) return;
            }
        }
    } catch (const lha::FormatError&) {
    }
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
    readAsStream(image);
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
