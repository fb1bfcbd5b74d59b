// Most-significant-bit-first bit packer, as the -lh5- family stores bits.
#pragma once

#include <lha/volume.h>

#include <cstdint>

namespace lha::detail {

class BitWriter {
public:
    // Appends the low `count` bits of `value` (count <= 32).
    void put(int count, std::uint32_t value) {
        acc_ = (acc_ << count) | value;
        pending_ += count;
        while (pending_ >= 8) {
            pending_ -= 8;
            out_.push_back(static_cast<std::uint8_t>(acc_ >> pending_));
        }
    }

    // Pads the last byte with zero bits and hands over the bytes.
    Bytes finish() {
        if (pending_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_ << (8 - pending_)));
        pending_ = 0;
        return std::move(out_);
    }

    // Hands the completed bytes to `sink` and forgets them; the bits of an
    // unfinished byte stay.
    template <typename Sink>
    void drain(Sink&& sink) {
        if (!out_.empty()) sink(out_.data(), out_.size());
        drained_ += out_.size();
        out_.clear();
    }

    std::uint64_t bitCount() const { return (drained_ + out_.size()) * 8 + static_cast<std::uint64_t>(pending_); }
    void reserve(std::size_t bytes) { out_.reserve(bytes); }

private:
    Bytes out_;
    std::uint64_t drained_ = 0;
    std::uint64_t acc_ = 0;
    int pending_ = 0;
};

}  // namespace lha::detail
