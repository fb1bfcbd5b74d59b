/*
 * Decodes and encodes LHA file headers of levels 0, 1 and 2. decodeHeader dispatches on the level
 * byte at offset 20. The level decoders read fixed little-endian fields through the bounds-checked
 * Reader and walk the chain of extended headers with readExtensions. finishEntry then turns the
 * stored names into path components and sets the folder and link flags. encodeHeader goes the
 * other way: level 2 gets a CRC extension patched in after the size is known, levels 0 and 1 a
 * byte checksum over the base header. Structural problems are thrown as FormatError.
 */
#include "header_codec.h"

#include "dos_time.h"
#include "win_path.h"

#include <string>

namespace lha::detail {
namespace {

class Reader {
public:
    // limit caps every read. Level 2 passes the header's end, so its extended fields cannot read
    // past it.
    Reader(std::span<const std::uint8_t> image, std::size_t limit) : image_(image), limit_(limit) {}

    void need(std::size_t end, const char* what) const {
        // Each accessor checks its full range before it reads, so a short image throws instead of
        // reading beyond it.
        if (end > limit_ || end > image_.size()) throw FormatError(std::string("header is truncated (") + what + ")");
    }
    std::uint8_t u8(std::size_t at) const {
        need(at + 1, "field");
        return image_[at];
    }
    std::uint16_t u16(std::size_t at) const {
        need(at + 2, "field");
        // Fields are little-endian: bytes 0x34 0x12 read as 0x1234.
        return static_cast<std::uint16_t>(image_[at] | (image_[at + 1] << 8));
    }
    std::uint32_t u32(std::size_t at) const {
        need(at + 4, "field");
        return static_cast<std::uint32_t>(image_[at]) | (static_cast<std::uint32_t>(image_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(image_[at + 2]) << 16) | (static_cast<std::uint32_t>(image_[at + 3]) << 24);
    }
    std::string bytes(std::size_t at, std::size_t count) const {
        need(at + count, "name");
        return std::string(reinterpret_cast<const char*>(image_.data() + at), count);
    }

private:
    std::span<const std::uint8_t> image_;
    std::size_t limit_;
};

// Path pieces of a stored name. An empty first piece is kept: it marks an
// absolute path, which extraction refuses. 0xFF is never part of a
// character in any code page, so it separates wherever it stands; '\\' and
// '/' separate only where a character begins.
void appendComponents(std::vector<std::string>& out, const std::string& path, bool anySeparator, int codePage) {
    std::string piece;
    // When directory pieces are already in out, a leading separator in the name adds no empty
    // piece.
    bool first = out.empty();
    // An empty piece is kept only as the very first piece, and only when a separator ends it. So
    // "\a\b" gives "", "a", "b"; a doubled separator in "a\\b" gives just "a", "b"; and "a\" gives
    // "a".
    auto flush = [&](bool atEnd) {
        if (!piece.empty() || (first && !atEnd)) out.push_back(piece);
        piece.clear();
        first = false;
    };
    for (std::size_t i = 0; i < path.size();) {
        const char ch = path[i];
        // 0xFF splits even when anySeparator is false, which is how level-2 names are split.
        if (static_cast<std::uint8_t>(ch) == 0xFF || (anySeparator && (ch == '\\' || ch == '/'))) {
            flush(false);
            ++i;
            continue;
        }
        std::size_t n = charLength(path, i, codePage);
        // A lead byte followed by 0xFF is taken alone, so the 0xFF still separates and is not
        // swallowed into a character.
        if (n == 2 && static_cast<std::uint8_t>(path[i + 1]) == 0xFF) n = 1;  // a lead byte cut short by a separator
        piece.append(path, i, n);
        i += n;
    }
    if (!piece.empty()) flush(true);
}

struct Extensions {
    std::string name, directory;
    // −1, or hasName false, means the extension was absent.
    bool hasName = false;
    int attributes = -1;
    int unixMode = -1;
    long headerCrcAt = -1;  // offset of the stored header CRC, if any
};

// Walks the chain of extended headers starting with size `next` at
// `cursor`; returns the offset just past the chain.
std::size_t readExtensions(const Reader& in, std::size_t cursor, std::uint32_t next, Extensions& ext) {
    int guard = 0;
    while (next != 0) {
        // Each extension holds one type byte, its data, and two bytes giving the size of the next
        // extension, so 3 is the least it can be. A FileName extension of size 8 carries 5 name
        // bytes.
        if (next < 3) throw FormatError("extended header has an impossible size");
        // Caps the walk, so a chain whose sizes loop back cannot run without end.
        if (++guard > 4096) throw FormatError("too many extended headers");
        in.need(cursor + next, "extended header");
        const std::uint8_t type = in.u8(cursor);
        const std::size_t dataAt = cursor + 1, dataSize = next - 3;
        switch (type) {
        case ext::HeaderCrc:
            // Only the offset is kept; decodeLevel2 checks it against the finished header.
            if (dataSize >= 2) ext.headerCrcAt = static_cast<long>(dataAt);
            break;
        case ext::FileName:
            ext.name = in.bytes(dataAt, dataSize);
            ext.hasName = true;
            break;
        case ext::Directory: ext.directory = in.bytes(dataAt, dataSize); break;
        case ext::DosAttributes:
            if (dataSize >= 1) ext.attributes = in.u8(dataAt);
            break;
        case ext::UnixMode:
            if (dataSize >= 2) ext.unixMode = in.u16(dataAt);
            break;
        default: break;
        }
        cursor += next;
        // The size of the next extension sits in the last two bytes of this one. Zero ends the
        // chain.
        next = in.u16(cursor - 2);
    }
    return cursor;
}

// True when `name` holds '|' as a character of its own: Unix tools store a
// link as a folder entry "name|target". A Shift-JIS second byte 0x7C is no bar.
bool hasLinkBar(std::string_view name, int codePage) {
    // Steps a whole character at a time, so a second byte that equals '|' is skipped.
    for (std::size_t i = 0; i < name.size(); i += charLength(name, i, codePage))
        if (name[i] == '|') return true;
    return false;
}

void finishEntry(ArchiveEntry& entry, const std::string& baseName, const Extensions& ext, bool anySeparator,
                 int codePage) {
    // Directory text is split at any separator. The name is split that way only for levels 0 and
    // 1.
    if (!ext.directory.empty()) appendComponents(entry.components, ext.directory, true, codePage);
    appendComponents(entry.components, ext.hasName ? ext.name : baseName, anySeparator, codePage);
    if (ext.attributes >= 0) entry.attributes = static_cast<std::uint8_t>(ext.attributes);
    // Folders are recognized by their method id alone.
    entry.isFolder = entry.methodId == "-lhd-";
    // 0xA000 in the type bits of a Unix mode is a symbolic link.
    const bool unixLink = ext.unixMode >= 0 && (ext.unixMode & 0xF000) == 0xA000;
    const std::string& stored = ext.hasName ? ext.name : baseName;
    entry.isSymlink = unixLink || (entry.isFolder && hasLinkBar(stored, codePage));
}

ArchiveEntry decodeLevel01(std::span<const std::uint8_t> image, std::size_t offset, int level, int codePage) {
    Reader in(image, image.size());
    // The first byte counts the base header without its size and checksum bytes, so 30 means 32
    // bytes.
    const std::size_t baseSize = static_cast<std::size_t>(in.u8(offset)) + 2;
    in.need(offset + baseSize, "base header");
    if (baseSize < 24) throw FormatError("header is too short");
    unsigned sum = 0;
    // The checksum is the low byte of the sum of every base-header byte after the first two.
    for (std::size_t i = offset + 2; i < offset + baseSize; ++i) sum += image[i];
    if ((sum & 0xFF) != in.u8(offset + 1)) throw FormatError("header checksum mismatch");

    ArchiveEntry entry;
    entry.headerLevel = level;
    entry.headerOffset = offset;
    entry.methodId = in.bytes(offset + 2, 5);
    entry.packedSize = in.u32(offset + 7);
    entry.originalSize = in.u32(offset + 11);
    entry.modified = fromDosTime(in.u32(offset + 15));
    entry.attributes = in.u8(offset + 19);
    const std::size_t nameLength = in.u8(offset + 21);
    // The name must fit inside the base header.
    if (22 + nameLength > baseSize) throw FormatError("file name runs past the header");
    const std::string name = in.bytes(offset + 22, nameLength);
    const std::size_t afterName = 22 + nameLength;
    // The CRC is read only when there is room for it after the name.
    if (afterName + 2 <= baseSize) entry.crc = in.u16(offset + afterName);

    Extensions ext;
    std::size_t dataOffset = offset + baseSize;
    if (level == 1) {
        // Level 1 needs the CRC, the OS id and a two-byte next size after the name: 2 + 1 + 2 = 5
        // bytes.
        if (afterName + 5 > baseSize) throw FormatError("level-1 header is too short");
        const std::uint32_t next = in.u16(offset + baseSize - 2);
        dataOffset = readExtensions(in, offset + baseSize, next, ext);
        // Level 1 counts its extended headers inside the packed size, so they are taken out of it.
        // A field of 1000 with 20 bytes of extensions leaves 980 data bytes.
        const std::uint64_t extSize = dataOffset - (offset + baseSize);
        if (extSize > entry.packedSize) throw FormatError("extended headers exceed the packed size");
        entry.packedSize -= extSize;
    }
    entry.dataOffset = dataOffset;
    finishEntry(entry, name, ext, true, codePage);
    return entry;
}

ArchiveEntry decodeLevel2(std::span<const std::uint8_t> image, std::size_t offset, int codePage) {
    Reader whole(image, image.size());
    // Level 2 stores the total header size in its first two bytes.
    const std::size_t headerSize = whole.u16(offset);
    if (headerSize < 26) throw FormatError("header is too short");
    whole.need(offset + headerSize, "level-2 header");
    Reader in(image, offset + headerSize);

    ArchiveEntry entry;
    entry.headerLevel = 2;
    entry.headerOffset = offset;
    entry.methodId = in.bytes(offset + 2, 5);
    entry.packedSize = in.u32(offset + 7);
    entry.originalSize = in.u32(offset + 11);
    // Level 2 stores Unix seconds, which are turned into local time.
    entry.modified = fromUnixTime(static_cast<std::int64_t>(in.u32(offset + 15)));
    entry.attributes = attr::Archive;
    entry.crc = in.u16(offset + 21);
    Extensions ext;
    // Fixed fields end at 24, where the first extension's size sits; the extensions themselves
    // start at 26.
    readExtensions(in, offset + 26, in.u16(offset + 24), ext);
    if (ext.headerCrcAt >= 0) {
        const auto at = static_cast<std::size_t>(ext.headerCrcAt);
        const std::uint16_t stored = in.u16(at);
        const std::uint8_t zero[2] = {0, 0};
        // The CRC runs over the whole header with the stored CRC bytes taken as zero: the part
        // before them, two zeros, then the rest. encodeLevel2 computes it the same way.
        std::uint16_t crc = crc16(image.subspan(offset, at - offset));
        crc = crc16(zero, crc);
        crc = crc16(image.subspan(at + 2, offset + headerSize - at - 2), crc);
        if (crc != stored) throw FormatError("header CRC mismatch");
    }
    // Data starts right after the header size; where the extension chain ends does not change
    // this.
    entry.dataOffset = offset + headerSize;
    // Level 2 keeps its name only in extensions, so the base name is empty and only 0xFF
    // separates.
    finishEntry(entry, std::string(), ext, false, codePage);
    return entry;
}

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putBytes(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

// Header size fields are 32 bits.
std::uint32_t checkedSize(std::uint64_t size) {
    if (size > 0xFFFFFFFFu) throw FormatError("entry is larger than 4 GiB");
    return static_cast<std::uint32_t>(size);
}

struct SplitName {
    std::string name;       // last component of a file, empty for folders
    std::string directory;  // remaining components, each followed by 0xFF
};

// A folder puts all of its components in directory and leaves name empty. A file's last component
// is its name. {"a", "b", "c.txt"} gives directory "a", 0xFF, "b", 0xFF and name "c.txt".
SplitName splitForExtensions(const ArchiveEntry& entry) {
    if (entry.components.empty()) throw FormatError("entry has no name");
    SplitName split;
    const std::size_t dirCount = entry.isFolder ? entry.components.size() : entry.components.size() - 1;
    for (std::size_t i = 0; i < dirCount; ++i) {
        split.directory += entry.components[i];
        split.directory.push_back('\xFF');
    }
    if (!entry.isFolder && !entry.components.empty()) split.name = entry.components.back();
    return split;
}

void putExtension(Bytes& out, std::uint8_t type, const std::string& data) {
    // The size field in front of this extension was written by the caller.
    out.push_back(type);
    putBytes(out, data);
}

Bytes encodeLevel2(const ArchiveEntry& entry) {
    const SplitName split = splitForExtensions(entry);
    std::vector<std::pair<std::uint8_t, std::string>> exts;
    // The CRC placeholder is zero so that the CRC can later be computed over the header with that
    // field zeroed.
    exts.push_back({ext::HeaderCrc, std::string(2, '\0')});
    exts.push_back({ext::FileName, split.name});
    if (!split.directory.empty()) exts.push_back({ext::Directory, split.directory});
    // Readers take a file without this extension as Archive (0x20), the
    // usual attribute: leaving it out then saves five bytes per entry.
    if (entry.attributes != attr::Archive)
        exts.push_back({ext::DosAttributes, std::string{static_cast<char>(entry.attributes), '\0'}});

    Bytes out;
    put16(out, 0);  // total size, patched below
    putBytes(out, entry.methodId);
    put32(out, checkedSize(entry.packedSize));
    put32(out, checkedSize(entry.originalSize));
    put32(out, static_cast<std::uint32_t>(toUnixTime(entry.modified)));
    out.push_back(0x20);
    out.push_back(2);
    put16(out, entry.crc);
    out.push_back(kOsId);
    std::size_t crcAt = 0;
    for (const auto& [type, data] : exts) {
        // An extension's size field is 16 bits and counts 3 bytes beyond the data.
        if (data.size() + 3 > 0xFFFF) throw FormatError("file name is too long");
        put16(out, static_cast<std::uint32_t>(data.size() + 3));
        // out.size() already counts the size field, so + 1 skips the type byte and lands on the
        // data.
        if (type == ext::HeaderCrc) crcAt = out.size() + 1;
        putExtension(out, type, data);
    }
    put16(out, 0);
    // A first byte of zero would read as the end of the archive.
    if ((out.size() & 0xFF) == 0) out.push_back(0);
    if (out.size() > 0xFFFF) throw FormatError("header is too long");
    // The size is patched in before the CRC, so the CRC covers it.
    out[0] = static_cast<std::uint8_t>(out.size());
    out[1] = static_cast<std::uint8_t>(out.size() >> 8);
    // Computed while the CRC field still holds zeros, which matches the check in decodeLevel2.
    const std::uint16_t crc = crc16(out);
    out[crcAt] = static_cast<std::uint8_t>(crc);
    out[crcAt + 1] = static_cast<std::uint8_t>(crc >> 8);
    return out;
}

Bytes encodeLevel01(const ArchiveEntry& entry, int level) {
    std::string name;
    std::string directory;
    if (level == 0) {
        // Level 0 has no extensions: the whole path goes into the name, joined by backslashes, and
        // a folder gets a trailing one.
        for (std::size_t i = 0; i < entry.components.size(); ++i) {
            if (i) name.push_back('\\');
            name += entry.components[i];
        }
        if (entry.isFolder) name.push_back('\\');
    } else {
        const SplitName split = splitForExtensions(entry);
        name = split.name;
        directory = split.directory;
    }
    // The name length must fit one byte, and the base size byte bounds the whole base header.
    if (name.size() > 200) throw FormatError("file name is too long for a level-0/1 header");
    std::uint64_t packed = entry.packedSize;
    // Level 1 counts its extension inside the packed size: type byte, directory, and a two-byte
    // terminator.
    if (level == 1 && !directory.empty()) packed += directory.size() + 3;

    Bytes out;
    out.push_back(0);  // base size, patched below
    out.push_back(0);  // checksum, patched below
    putBytes(out, entry.methodId);
    put32(out, checkedSize(packed));
    put32(out, checkedSize(entry.originalSize));
    put32(out, toDosTime(entry.modified));
    out.push_back(entry.attributes);
    out.push_back(static_cast<std::uint8_t>(level));
    out.push_back(static_cast<std::uint8_t>(name.size()));
    putBytes(out, name);
    put16(out, entry.crc);
    if (level == 1) {
        out.push_back(kOsId);
        // The size of the one extension that follows, or 0 for none.
        put16(out, directory.empty() ? 0 : static_cast<std::uint32_t>(directory.size() + 3));
    }
    const std::size_t baseSize = out.size();
    // The base size byte excludes the size and checksum bytes; its checksum is the low byte of the
    // sum that decodeLevel01 checks.
    out[0] = static_cast<std::uint8_t>(baseSize - 2);
    unsigned sum = 0;
    for (std::size_t i = 2; i < baseSize; ++i) sum += out[i];
    out[1] = static_cast<std::uint8_t>(sum);
    if (level == 1 && !directory.empty()) {
        // The extension's size is already in the base header's last two bytes; the zero written
        // after it ends the chain.
        putExtension(out, ext::Directory, directory);
        put16(out, 0);
    }
    return out;
}

}  // namespace

ArchiveEntry decodeHeader(std::span<const std::uint8_t> image, std::size_t offset, int codePage) {
    Reader in(image, image.size());
    // Bytes 2 and 6 must hold the dashes of the method id and byte 20 the level, so 22 bytes must
    // be present.
    in.need(offset + 22, "fixed fields");
    if (image[offset + 2] != '-' || image[offset + 6] != '-') throw FormatError("not an LHA header (bad method field)");
    const int level = image[offset + 20];
    switch (level) {
    case 0:
    case 1: return decodeLevel01(image, offset, level, codePage);
    case 2: return decodeLevel2(image, offset, codePage);
    default: throw FormatError("unsupported header level " + std::to_string(level));
    }
}

bool looksLikeHeader(std::span<const std::uint8_t> image, std::size_t offset) {
    if (offset + 22 > image.size()) return false;
    const std::uint8_t* h = image.data() + offset;
    // A quick byte test, "-lh?-" or "-lz?-" with level ≤ 2, is done before the full decode.
    if (h[2] != '-' || h[3] != 'l' || (h[4] != 'h' && h[4] != 'z') || h[6] != '-' || h[20] > 2) return false;
    try {
        decodeHeader(image, offset, 1252);  // names do not decide whether a header is valid
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

Bytes encodeHeader(const ArchiveEntry& entry, int level) {
    if (level == 2) return encodeLevel2(entry);
    // Only levels 0, 1 and 2 are written.
    if (level == 0 || level == 1) return encodeLevel01(entry, level);
    throw FormatError("cannot write header level " + std::to_string(level));
}

}  // namespace lha::detail
