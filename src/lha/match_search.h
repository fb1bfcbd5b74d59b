// The search of MatchFinder::find, kept in a header so that the parsers,
// which call it for nearly every position, have it inlined (a call per
// position cost a tenth of packing a picture). Included by match_finder.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lha::detail {
namespace search {

inline constexpr int kMaxShift = 16;  // offsets tried when a walk changes chains

inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline std::uint16_t load16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline int matchLength(const std::uint8_t* a, const std::uint8_t* b, int maxLength) {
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

// State of one search: the best length so far and the matches reported.
struct Search {
    const std::uint8_t* data;
    const std::uint8_t* here;
    std::int32_t at, limit;
    int maxLength, nice, best;
    Match* out;
    int count = 0;

    void offer(std::int32_t candidate, int length) {
        if (length <= best) return;
        best = length;
        out[count++] = {length, static_cast<std::uint32_t>(at - candidate)};
    }
    bool done() const { return best >= nice || best >= maxLength; }

    // Returns false when the chain ended before the steps ran out: every
    // candidate that could beat the best match has then been seen.
    //
    // A candidate longer than the best match so far also shares the
    // `keyLength` bytes at any offset k up to best - keyLength with the
    // current position, so it lies on the chain through `candidate + k`
    // as well. After each better match the walk moves to the offset whose
    // chain jumps furthest back: on repetitive text the chain at offset 0
    // is crowded with near misses that the others skip.
    template <typename Chains>
    bool walk(const Chains& chains, int keyLength, int steps) {
        std::int32_t candidate = chains.before(at);
        const std::int32_t oldest = std::max(limit, 0);
        int shift = 0;  // the chain followed is that of candidate + shift
        // The byte pair ending at the current best length must match for
        // a candidate to beat it, and so must the first four bytes: two
        // cheap tests before the full compare. While nothing of three bytes
        // is found the pair is the third and fourth byte, so a match of
        // exactly four bytes still passes.
        int probe = std::max(best, kMinMatch) - 1;
        std::uint16_t wantPair = load16(here + probe);
        const std::uint32_t wantHead = load32(here);
        while (candidate >= oldest) {
            if (steps-- == 0) return true;
            const std::uint8_t* there = data + candidate;
            if (load16(there + probe) == wantPair && load32(there) == wantHead) {
                const int before = best;
                offer(candidate, matchLength(there, here, maxLength));
                if (done()) return true;
                if (best > before) {
                    probe = best - 1;
                    wantPair = load16(here + probe);
                    // Offsets past the current position are not in the
                    // chains yet.
                    const int lastShift = std::min({best - keyLength, at - candidate - 1, kMaxShift});
                    std::uint16_t widest = chains.gapBefore(candidate + shift);
                    for (int k = 0; k <= lastShift; ++k) {
                        const std::uint16_t gap = chains.gapBefore(candidate + k);
                        if (gap == 0) return false;  // no older position shares those bytes
                        if (gap > widest) {
                            widest = gap;
                            shift = k;
                        }
                    }
                }
            }
            const std::uint16_t gap = chains.gapBefore(candidate + shift);
            if (gap == 0) return false;
            candidate -= gap;
        }
        return false;
    }
};

}  // namespace search

inline int MatchFinder::find(std::size_t pos, int maxLength, int atLeast, const ParseParams& params, int chainShift,
                             Match* out) const {
    maxLength = std::min(maxLength, static_cast<int>(std::min<std::size_t>(kMaxMatch, size_ - pos)));
    if (pos + 8 > size_ || maxLength < kMinMatch || atLeast >= maxLength) return 0;
    const auto at = static_cast<std::int32_t>(pos);
    search::Search search{data_, data_ + pos, at, at - maxDistance_, maxLength, params.niceLength, atLeast, out};
    if (search.best < kMinMatch) {
        // The latest position with these three bytes is the nearest, and
        // the cheapest to code.
        const std::int32_t far = std::min({params.farLength3, maxDistance_, at});
        const std::uint8_t* here = data_ + pos;
        const std::uint16_t latest[2] = {latestBefore3_, secondBefore3_};
        for (int k = 0; k < params.tries3 && latest[k] != 0; ++k) {
            const std::int32_t back = (at - latest[k]) & 0xFFFF;
            if (back == 0 || back > far) continue;
            const std::uint8_t* there = here - back;
            if (there[0] == here[0] && there[1] == here[1] && there[2] == here[2]) {
                search.offer(at - back, search::matchLength(there, here, maxLength));
                break;
            }
        }
    }
    // The eight-byte chains first: they reach the long matches in fewest
    // steps. A match of eight bytes or more is in both chains, so once the
    // eight-byte walk found one, the near end of the four-byte chain was
    // seen there already. A walk must not start once the best match is as
    // long as allowed: its quick test reads the byte just past the best length.
    const int longSteps = std::max(1, params.longChain >> chainShift);
    const int shortSteps = std::max(1, params.shortChain >> chainShift);
    if (params.shortChainFirst) {
        if (!search.done()) search.walk(short_, 4, shortSteps);
        if (!search.done() && search.best >= 4) {
            if (!linkEveryEight_) {
                std::uint64_t word;
                std::memcpy(&word, data_ + pos, 8);
                long_.insert(word, at);
            }
            search.walk(long_, 8, longSteps);
        }
        return search.count;
    }
    if (!search.done()) search.walk(long_, 8, longSteps);
    if (!search.done() && search.best < 8) search.walk(short_, 4, shortSteps);
    return search.count;
}
}  // namespace lha::detail
