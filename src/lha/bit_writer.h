// Most-significant-bit-first bit packer, as the -lh5- family stores bits.
#pragma once

#include <lha/volume.h>

#include <algorithm>
#include <cstdint>

namespace lha::detail {

class BitWriter {
public:
    // Appends the low `count` bits of `value` (count <= 32). Whole 32-bit
    // words go out at once: fewer stores than a byte at a time.
    void put(int count, std::uint32_t value) {
        acc_ = (acc_ << count) | value;
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            const auto word = static_cast<std::uint32_t>(acc_ >> pending_);
            if (out_.size() < used_ + 4) out_.resize(std::max<std::size_t>(out_.size() * 2, 1 << 14));
            std::uint8_t* at = out_.data() + used_;
            at[0] = static_cast<std::uint8_t>(word >> 24);
            at[1] = static_cast<std::uint8_t>(word >> 16);
            at[2] = static_cast<std::uint8_t>(word >> 8);
            at[3] = static_cast<std::uint8_t>(word);
            used_ += 4;
        }
    }

    // Hands the completed bytes to `sink` and forgets them; the bits of an
    // unfinished word stay.
    template <typename Sink>
    void drain(Sink&& sink) {
        if (used_) sink(out_.data(), used_);
        used_ = 0;
    }

    // Pads the last byte with zero bits and hands over what is left; the
    // writer is then ready for a new stream.
    template <typename Sink>
    void finish(Sink&& sink) {
        while (pending_ > 0) {
            const int shift = pending_ >= 8 ? pending_ - 8 : 0;
            if (out_.size() < used_ + 1) out_.resize(used_ + 1);
            out_[used_++] = static_cast<std::uint8_t>(pending_ >= 8 ? acc_ >> shift : acc_ << (8 - pending_));
            pending_ = shift;
        }
        drain(sink);
        acc_ = 0;
    }

    // Drops everything not yet handed over, for a new stream.
    void restart() {
        used_ = 0;
        acc_ = 0;
        pending_ = 0;
    }

private:
    Bytes out_;
    std::size_t used_ = 0;
    std::uint64_t acc_ = 0;
    int pending_ = 0;
};

}  // namespace lha::detail
