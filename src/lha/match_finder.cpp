#include "match_finder.h"

#include "lh_format.h"

#include <algorithm>
#include <cstring>

namespace lha::detail {
namespace {

constexpr int kHashBits = 16;
constexpr int kHash3Bits = 14;

// Chains link positions that share their first four bytes, which keeps
// them short on text; a separate table remembers the latest position of
// every three-byte prefix so short close matches are still found.
class HashChains {
public:
    HashChains(std::span<const std::uint8_t> data, int dictBits)
        : data_(data.data()),
          size_(data.size()),
          mask_((1u << dictBits) - 1),
          maxDistance_((std::int32_t{1} << dictBits) - 1),
          head_(std::size_t{1} << kHashBits, -1),
          head3_(std::size_t{1} << kHash3Bits, -1),
          prev_(std::size_t{1} << dictBits, -1) {}

    void insert(std::size_t pos) {
        if (pos + 4 > size_) return;
        const std::uint32_t word = load32(data_ + pos);
        const std::uint32_t h = (word * 0x9E3779B1u) >> (32 - kHashBits);
        const std::uint32_t h3 = ((word & 0xFFFFFF) * 0x9E3779B1u) >> (32 - kHash3Bits);
        prev_[pos & mask_] = head_[h];
        head_[h] = static_cast<std::int32_t>(pos);
        previous3_ = head3_[h3];
        head3_[h3] = static_cast<std::int32_t>(pos);
    }

    // Longest match at `pos` that is longer than `atLeast`; 0 if none.
    // `pos` must have been inserted just before.
    int longest(std::size_t pos, int atLeast, int chain, int niceLength, int farLength3,
                std::uint32_t& distance) const {
        const int maxLength = static_cast<int>(std::min<std::size_t>(kMaxMatch, size_ - pos));
        if (maxLength < 4 || atLeast >= maxLength) return 0;
        const std::int32_t here32 = static_cast<std::int32_t>(pos);
        const std::int32_t limit = here32 - maxDistance_;
        const std::uint8_t* here = data_ + pos;
        int best = atLeast;
        int found = 0;
        if (best < kMinMatch && previous3_ >= 0 && here32 - previous3_ <= farLength3) {
            const std::uint8_t* there = data_ + previous3_;
            if (there[0] == here[0] && there[1] == here[1] && there[2] == here[2]) {
                best = found = matchLength(there, here, maxLength);
                distance = static_cast<std::uint32_t>(here32 - previous3_);
            }
        }
        std::int32_t candidate = prev_[pos & mask_];
        while (candidate >= limit && candidate >= 0 && chain-- > 0) {
            const std::uint8_t* there = data_ + candidate;
            if (load16(there + best - 1) == load16(here + best - 1) && load32(there) == load32(here)) {
                const int length = matchLength(there, here, maxLength);
                if (length > best) {
                    best = found = length;
                    distance = static_cast<std::uint32_t>(here32 - candidate);
                    if (length >= niceLength || length >= maxLength) break;
                }
            }
            candidate = prev_[static_cast<std::uint32_t>(candidate) & mask_];
        }
        return found;
    }

private:
    static std::uint32_t load32(const std::uint8_t* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static std::uint16_t load16(const std::uint8_t* p) {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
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
    std::int32_t maxDistance_;
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> head3_;
    std::vector<std::int32_t> prev_;
    std::int32_t previous3_ = -1;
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
            const int found = chains.longest(pos, prevLength, chain, params.niceLength, params.farLength3, distance);
            if (found > length) length = found;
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
