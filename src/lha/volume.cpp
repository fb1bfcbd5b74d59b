#include <lha/volume.h>

namespace lha {

Bytes Volume::readAll(std::string_view path) {
    auto stream = openRead(path);
    Bytes data;
    std::uint8_t chunk[1 << 16];
    while (std::size_t got = stream->read(chunk, sizeof chunk)) data.insert(data.end(), chunk, chunk + got);
    return data;
}

void Volume::writeAll(std::string_view path, const std::uint8_t* data, std::size_t size) {
    auto file = create(path);
    file->write(data, size);
    file->commit();
}

}  // namespace lha
