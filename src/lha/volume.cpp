#include <lha/volume.h>

#include <algorithm>

namespace lha {

std::uint64_t InputStream::skip(std::uint64_t count) {
    std::uint8_t buffer[1 << 14];
    std::uint64_t skipped = 0;
    while (skipped < count) {
        const std::size_t got =
            read(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, count - skipped)));
        if (got == 0) break;
        skipped += got;
    }
    return skipped;
}

void OutputFile::rewrite(std::uint64_t, const std::uint8_t*, std::size_t) {
    throw IoError("this file cannot be rewritten");
}

void OutputFile::truncate(std::uint64_t) { throw IoError("this file cannot be truncated"); }

Bytes Volume::readAll(std::string_view path) {
    auto stream = openRead(path);
    // Reading straight into a buffer of the size the file reports spares
    // the copies and page faults of one grown chunk by chunk. The size is
    // only a hint: the buffer still grows if the file does.
    const std::optional<FileInfo> info = stat(path);
    Bytes data(info && !info->isFolder ? static_cast<std::size_t>(info->size) + 1 : std::size_t{1} << 16);
    std::size_t filled = 0;
    for (;;) {
        if (filled == data.size()) data.resize(data.size() * 2);
        const std::size_t got = stream->read(data.data() + filled, data.size() - filled);
        if (got == 0) break;
        filled += got;
    }
    data.resize(filled);
    return data;
}

void Volume::writeAll(std::string_view path, const std::uint8_t* data, std::size_t size) {
    auto file = create(path);
    file->write(data, size);
    file->commit();
}

}  // namespace lha
