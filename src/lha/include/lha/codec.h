// Compression methods of the -lh5- family and the raw packed streams.
#pragma once

#include <lha/volume.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace lha {

enum class Method { Lh0, Lh5, Lh6, Lh7, Lhd };

// "-lh5-" and so on.
std::string_view methodId(Method method);
std::optional<Method> methodFromId(std::string_view id);

// Thrown for damaged or unsupported archive content.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// CRC-16 as LHA uses it (polynomial 0x8005, reflected, start 0).
std::uint16_t crc16(std::span<const std::uint8_t> data, std::uint16_t crc = 0);

// Receives bytes in order, in chunks.
using ByteSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Packs a stream with -lh5-, -lh6- or -lh7-, handed over in pieces of any
// size. Packed bytes go to the sink as blocks are completed; memory stays
// the same whatever the length of the input.
class Compressor {
public:
    Compressor(Method method, ByteSink sink);
    ~Compressor();
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    void write(const std::uint8_t* data, std::size_t size);
    // Packs what is left and hands over the last bytes. Call it once, last.
    void finish();
    // Starts a new stream, to the same sink, in the memory already taken:
    // much cheaper than a new Compressor for each of many small inputs.
    void restart();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Packs `data` with -lh5-, -lh6- or -lh7-.
Bytes compress(Method method, std::span<const std::uint8_t> data);

// Unpacks a -lh5-/-lh6-/-lh7- stream producing exactly `originalSize`
// bytes. Throws FormatError when the stream is damaged or ends early.
void decompress(Method method, std::span<const std::uint8_t> packed, std::uint64_t originalSize, const ByteSink& sink);
Bytes decompress(Method method, std::span<const std::uint8_t> packed, std::uint64_t originalSize);
// The same, reading the packed stream from `packed` in pieces. It may read
// ahead up to the end of `packed`, so give it the packed data alone.
void decompress(Method method, InputStream& packed, std::uint64_t originalSize, const ByteSink& sink);

}  // namespace lha
