#include "match_finder.h"

#include "lh_format.h"

#include <algorithm>
#include <cstring>

namespace lha::detail {
namespace {

constexpr int kHashBits = 16;

class HashChains {
public:
    HashChains(std::span<const std::uint8_t> data, int dictBits)
        : data_(data.data()),
          size_(data.size()),
          mask_((1u << dictBits) - 1),
          maxDistance_((std::int64_t{1} << dictBits) - 1),
          head_(std::size_t{1} << kHashBits, -1),
          prev_(std::size_t{1} << dictBits, -1) {}

    void insert(std::size_t pos) {
        if (pos + 3 > size_) return;
        const std::uint32_t h = hash(pos);
        prev_[pos & mask_] = head_[h];
        head_[h] = static_cast<std::int32_t>(pos);
    }

    // Longest match at `pos` that is longer than `atLeast`; 0 if none.
    // `pos` must have been inserted.
    int longest(std::size_t pos, int atLeast, int chain, int niceLength, std::uint32_t& distance) const {
        const int maxLength = static_cast<int>(std::min<std::size_t>(kMaxMatch, size_ - pos));
        if (maxLength < kMinMatch || atLeast >= maxLength) return 0;
        const std::int64_t limit = static_cast<std::int64_t>(pos) - maxDistance_;
        const std::uint8_t* here = data_ + pos;
        int best = atLeast;
        int found = 0;
        std::int64_t candidate = prev_[pos & mask_];
        while (candidate >= 0 && candidate >= limit && chain-- > 0) {
            const std::uint8_t* there = data_ + candidate;
            if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1]) {
                const int length = matchLength(there, here, maxLength);
                if (length > best) {
                    best = found = length;
                    distance = static_cast<std::uint32_t>(pos - static_cast<std::size_t>(candidate));
                    if (length >= niceLength || length >= maxLength) break;
                }
            }
            candidate = prev_[static_cast<std::size_t>(candidate) & mask_];
        }
        return found;
    }

private:
    std::uint32_t hash(std::size_t pos) const {
        const std::uint32_t v = (static_cast<std::uint32_t>(data_[pos]) << 16) |
                                (static_cast<std::uint32_t>(data_[pos + 1]) << 8) | data_[pos + 2];
        return (v * 0x9E3779B1u) >> (32 - kHashBits);
    }

    static int matchLength(const std::uint8_t* a, const std::uint8_t* b, int maxLength) {
        int length = 0;
        while (length + 8 <= maxLength) {
            std::uint64_t x, y;
            std::memcpy(&x, a + length, 8);
            std::memcpy(&y, b + length, 8);
            if (x != y) return length + (__builtin_ctzll(x ^ y) >> 3);
            length += 8;
        }
        while (length < maxLength && a[length] == b[length]) ++length;
        return length;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::uint32_t mask_;
    std::int64_t maxDistance_;
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> prev_;
};

}  // namespace

std::vector<Token> parseLzss(std::span<const std::uint8_t> data, int dictBits, const ParseParams& params) {
    std::vector<Token> tokens;
    tokens.reserve(data.size() / 3 + 16);
    HashChains chains(data, dictBits);
    const std::size_t n = data.size();

    int prevLength = kMinMatch - 1;
    std::uint32_t prevDistance = 0;
    bool literalPending = false;
    std::size_t pos = 0;
    while (pos < n) {
        chains.insert(pos);
        int length = kMinMatch - 1;
        std::uint32_t distance = 0;
        if (prevLength < params.lazyLength) {
            const int chain = prevLength >= params.goodLength ? params.maxChain / 4 : params.maxChain;
            const int found = chains.longest(pos, prevLength, chain, params.niceLength, distance);
            if (found > length) length = found;
            if (length == kMinMatch && distance > static_cast<std::uint32_t>(params.farLength3))
                length = kMinMatch - 1;
        }
        if (prevLength >= kMinMatch && length <= prevLength) {
            // The match that started at pos - 1 wins; skip over it.
            tokens.push_back(matchToken(prevLength, prevDistance));
            const std::size_t end = pos - 1 + static_cast<std::size_t>(prevLength);
            for (std::size_t q = pos + 1; q < end; ++q) chains.insert(q);
            pos = end;
            literalPending = false;
            prevLength = kMinMatch - 1;
            continue;
        }
        if (literalPending) tokens.push_back(data[pos - 1]);
        literalPending = true;
        prevLength = length;
        prevDistance = distance;
        ++pos;
    }
    if (literalPending) tokens.push_back(data[n - 1]);
    return tokens;
}

}  // namespace lha::detail
