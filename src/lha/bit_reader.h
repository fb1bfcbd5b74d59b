// Most-significant-bit-first bit reader over an in-memory buffer or a
// stream read in pieces. Reading past the end yields zero bits; overran()
// tells whether that happened, so a truncated stream is reported instead
// of decoded as zeros.
#pragma once

#include <lha/volume.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <memory>

namespace lha::detail {

class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : next_(data.data()), end_(data.data() + data.size()) {}
    // Reads `source` to its end, a buffer at a time.
    explicit BitReader(InputStream& source)
        : source_(&source), own_(std::make_unique_for_overwrite<std::uint8_t[]>(kOwnSize)) {
        next_ = end_ = own_.get();
    }

    // Next `count` bits without consuming them (1 <= count <= 32).
    std::uint32_t peek(int count) {
        if (available_ < count) refill();
        return static_cast<std::uint32_t>(buffer_ >> (64 - count));
    }

    void skip(int count) {
        buffer_ <<= count;
        available_ -= count;
    }

    std::uint32_t get(int count) {
        if (count == 0) return 0;
        std::uint32_t value = peek(count);
        skip(count);
        return value;
    }

    // True once more bits were consumed than the buffer holds.
    bool overran() const { return static_cast<std::int64_t>(zeroBytes_) * 8 > available_; }

private:
    void refill() {
        if (source_ && end_ - next_ < 8) fetch();
        if (end_ - next_ >= 8) {
            std::uint64_t word = 0;
            for (int i = 0; i < 8; ++i) word = (word << 8) | next_[i];
            buffer_ |= word >> available_;
            next_ += (63 - available_) >> 3;
            available_ |= 56;
            return;
        }
        while (available_ <= 56) {
            std::uint64_t byte = 0;
            if (next_ < end_) {
                byte = *next_++;
            } else {
                ++zeroBytes_;
            }
            buffer_ |= byte << (56 - available_);
            available_ += 8;
        }
    }

    // Moves the last unread bytes to the front of the buffer and fills it.
    void fetch() {
        const auto left = static_cast<std::size_t>(end_ - next_);
        std::memmove(own_.get(), next_, left);
        std::size_t filled = left;
        while (filled < kOwnSize) {
            const std::size_t got = source_->read(own_.get() + filled, kOwnSize - filled);
            if (got == 0) {
                source_ = nullptr;
                break;
            }
            filled += got;
        }
        next_ = own_.get();
        end_ = own_.get() + filled;
    }

    static constexpr std::size_t kOwnSize = std::size_t{1} << 16;

    InputStream* source_ = nullptr;
    std::unique_ptr<std::uint8_t[]> own_;
    const std::uint8_t* next_;
    const std::uint8_t* end_;
    std::uint64_t buffer_ = 0;
    int available_ = 0;
    std::size_t zeroBytes_ = 0;
};

}  // namespace lha::detail
