// Byte sources the archive reader works on: a buffered view of a stream
// that can look ahead, an in-memory image seen as a stream, and a window
// of a stream limited to one entry's data.
#pragma once

#include <lha/codec.h>
#include <lha/volume.h>

#include <memory>
#include <span>

namespace lha::detail {

// An in-memory image read as a stream.
class SpanInput final : public InputStream {
public:
    explicit SpanInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    std::uint64_t skip(std::uint64_t count) override;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// A stream with a look-ahead buffer: headers are looked at in place before
// they are taken, and data is handed on or passed over in pieces.
class BufferedInput final : public InputStream {
public:
    explicit BufferedInput(InputStream& in)
        : in_(in), buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kChunk)), capacity_(kChunk) {}

    // Makes up to `count` bytes from the current position available in
    // one piece (fewer only at the end of the stream); returns how many are.
    std::size_t fill(std::size_t count);
    const std::uint8_t* data() const { return buffer_.get() + begin_; }
    std::size_t available() const { return end_ - begin_; }
    // Takes `count` bytes (at most available()).
    void consume(std::size_t count);
    // Bytes taken since the start.
    std::uint64_t position() const { return position_; }
    // From now on every byte taken is also handed to `observer`.
    void observe(ByteSink observer) { observer_ = std::move(observer); }

    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    std::uint64_t skip(std::uint64_t count) override;

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;

    InputStream& in_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0, end_ = 0;
    std::uint64_t position_ = 0;
    bool ended_ = false;
    ByteSink observer_;
};

// The next `size` bytes of a stream. ended() tells whether the stream ran
// out before them.
class LimitedInput final : public InputStream {
public:
    LimitedInput(InputStream& in, std::uint64_t size) : in_(in), left_(size) {}
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    std::uint64_t skip(std::uint64_t count) override;
    std::uint64_t left() const { return left_; }
    bool ended() const { return ended_; }

private:
    InputStream& in_;
    std::uint64_t left_;
    bool ended_ = false;
};

}  // namespace lha::detail
