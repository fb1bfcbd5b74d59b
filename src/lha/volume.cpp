#include <lha/volume.h>

namespace lha {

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
