// Most-significant-bit-first bit packer, as the -lh5- family stores bits.
#pragma once

#include <lha/codec.h>

#include <cstdint>
#include <span>

namespace lha::detail {

// Bytes collect in a buffer of fixed size that is handed to the sink
// whenever it fills up: a buffer that grew with the output would cost a
// process fresh pages (and a copy) at every doubling.
class BitWriter {
public:
    // `buffer` (at least 4 bytes, a multiple of 4) must outlive the writer, and so must `sink`.
    BitWriter(std::span<std::uint8_t> buffer, const ByteSink& sink) : buffer_(buffer), sink_(sink) {}

    // Appends the low `count` bits of `value` (count <= 32). Whole 32-bit
    // words go out at once: fewer stores than a byte at a time.
    void put(int count, std::uint32_t value) {
        acc_ = (acc_ << count) | value;
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            const auto word = static_cast<std::uint32_t>(acc_ >> pending_);
            if (used_ + 4 > buffer_.size()) drain();
            std::uint8_t* at = buffer_.data() + used_;
            at[0] = static_cast<std::uint8_t>(word >> 24);
            at[1] = static_cast<std::uint8_t>(word >> 16);
            at[2] = static_cast<std::uint8_t>(word >> 8);
            at[3] = static_cast<std::uint8_t>(word);
            used_ += 4;
        }
    }

    // Hands the completed bytes to the sink; the bits of an unfinished
    // word stay.
    void drain() {
        if (used_) sink_(buffer_.data(), used_);
        used_ = 0;
    }

    // Pads the last byte with zero bits and hands over what is left; the
    // writer is then ready for a new stream.
    void finish() {
        while (pending_ > 0) {
            const int shift = pending_ >= 8 ? pending_ - 8 : 0;
            if (used_ == buffer_.size()) drain();
            buffer_[used_++] = static_cast<std::uint8_t>(pending_ >= 8 ? acc_ >> shift : acc_ << (8 - pending_));
            pending_ = shift;
        }
        drain();
        acc_ = 0;
    }

    // Drops everything not yet handed over, for a new stream.
    void restart() {
        used_ = 0;
        acc_ = 0;
        pending_ = 0;
    }

private:
    std::span<std::uint8_t> buffer_;
    const ByteSink& sink_;
    std::size_t used_ = 0;
    std::uint64_t acc_ = 0;
    int pending_ = 0;
};

}  // namespace lha::detail
