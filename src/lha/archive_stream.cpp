/*
 * Implements the reader's byte sources: an in-memory span, a look-ahead buffer over any
 * InputStream, and a byte budget for one entry's data. BufferedInput keeps unread bytes between
 * begin_ and end_ in a buffer that only grows. fill compacts or enlarges that buffer, consume
 * advances and reports to the observer, and read and skip are built on those two.
 */
#include "archive_stream.h"

#include <algorithm>
#include <cstring>

namespace lha::detail {

std::size_t SpanInput::read(std::uint8_t* buffer, std::size_t capacity) {
    // Both read and skip clamp to what remains, so past the end they return 0.
    const std::size_t n = std::min(capacity, bytes_.size() - at_);
    if (n) std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
}

std::uint64_t SpanInput::skip(std::uint64_t count) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes_.size() - at_));
    at_ += n;
    return n;
}

std::size_t BufferedInput::fill(std::size_t count) {
    if (available() >= count || ended_) return available();
    // The buffer grows to exactly count and never shrinks; otherwise unread bytes slide to the
    // front so all free room is at the end.
    if (capacity_ < count) {
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(count);
        std::memcpy(larger.get(), data(), available());
        buffer_ = std::move(larger);
        capacity_ = count;
    } else if (begin_ > 0) {
        std::memmove(buffer_.get(), data(), available());
    }
    end_ -= begin_;
    begin_ = 0;
    // Reads at least a chunk at a time, so small looks ahead do not turn
    // into small reads.
    const std::size_t want = std::min(capacity_, std::max(count, kChunk));
    while (end_ < want) {
        const std::size_t got = in_.read(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) {
            ended_ = true;
            break;
        }
        end_ += got;
    }
    return available();
}

void BufferedInput::consume(std::size_t count) {
    // The observer sees the bytes before they are dropped, so every consumed byte can be copied.
    if (observer_ && count) observer_(data(), count);
    begin_ += count;
    position_ += count;
}

std::size_t BufferedInput::read(std::uint8_t* buffer, std::size_t capacity) {
    if (available() == 0 && fill(1) == 0) return 0;
    const std::size_t n = std::min(capacity, available());
    std::memcpy(buffer, data(), n);
    consume(n);
    return n;
}

std::uint64_t BufferedInput::skip(std::uint64_t count) {
    std::uint64_t skipped = 0;
    while (skipped < count) {
        if (available() == 0) {
            // Nothing buffered: a stream that can seek passes over the rest
            // unread, unless someone is watching the bytes go by.
            if (!observer_) {
                const std::uint64_t passed = in_.skip(count - skipped);
                position_ += passed;
                skipped += passed;
                // One underlying skip is taken as final: whatever it could not pass shows up as a
                // short count for the caller.
                break;
            }
            if (fill(1) == 0) break;
        }
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count - skipped, available()));
        consume(n);
        skipped += n;
    }
    return skipped;
}

std::size_t LimitedInput::read(std::uint8_t* buffer, std::size_t capacity) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left_));
    if (want == 0) return 0;
    const std::size_t got = in_.read(buffer, want);
    // A zero read while bytes were still owed means the stream ran out early.
    if (got == 0) ended_ = true;
    left_ -= got;
    return got;
}

std::uint64_t LimitedInput::skip(std::uint64_t count) {
    const std::uint64_t want = std::min(count, left_);
    const std::uint64_t got = in_.skip(want);
    if (got < want) ended_ = true;
    left_ -= got;
    return got;
}

}  // namespace lha::detail
