/*
 * Picks the cheapest tokens for a stretch by relaxing costs forward position by position, then
 * walking the chosen steps back from the end. parse fills cost_, length_ and offset_, indexed from
 * begin, with relax keeping the cheapest arrival at each index, and emit reads them back. Each
 * position is inserted into the finder in order before it is searched, as the finder requires.
 */
#include "optimal_parse.h"

#include <algorithm>
#include <limits>

namespace lha::detail {
namespace {

// Marks positions that no step has reached yet; any real cost compares lower.
constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();

}  // namespace

OptimalParser::OptimalParser(std::span<const std::uint8_t> data, MatchFinder& finder, const ParseParams& params)
    : data_(data),
      finder_(finder),
      params_(params),
      cost_(kSegment + 1),
      length_(kSegment + 1),
      offset_(kSegment + 1),
      found_(kMaxMatch) {}

void OptimalParser::relax(std::size_t at, std::uint32_t cost, int length, std::uint32_t distance) {
    // Strictly less, so on equal cost the arrival recorded first stays.
    if (cost < cost_[at]) {
        cost_[at] = cost;
        length_[at] = static_cast<std::uint16_t>(length);
        offset_[at] = static_cast<std::uint16_t>(distance - 1);
    }
}

void OptimalParser::parse(std::size_t begin, std::size_t end, const Prices& prices, std::vector<Token>& out) {
    const std::size_t n = end - begin;
    // Only the n + 1 slots of this stretch are reset; index 0 is the start and is reached for
    // free.
    std::fill(cost_.begin(), cost_.begin() + static_cast<std::ptrdiff_t>(n + 1), kUnreached);
    cost_[0] = 0;
    // Positions inside a long match are not searched: the path may only go
    // on from them with a literal or with the rest of that match.
    std::size_t skipTo = 0;
    std::uint32_t skipDistance = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t pos = begin + i;
        finder_.insert(pos);
        const std::uint32_t here = cost_[i];
        if (here == kUnreached) continue;
        relax(i + 1, here + prices.literal(data_[pos]), 0, 1);
        if (i < skipTo) {
            // Example: a 40-byte match found at i = 10 sets skipTo = 50; at i = 12 the remaining
            // 38 bytes, at the same distance, are offered as a step to 50.
            const int rest = static_cast<int>(skipTo - i);
            if (rest >= kMinMatch)
                relax(skipTo, here + prices.length(rest) + prices.distance(skipDistance), rest, skipDistance);
            continue;
        }
        // Only matches longer than two bytes count, and n - i keeps them from running past end.
        const int count = finder_.find(pos, static_cast<int>(n - i), kMinMatch - 1, params_, 1, true, found_.data());
        if (count == 0) continue;
        const Match& longest = found_[static_cast<std::size_t>(count - 1)];
        if (longest.length >= params_.skipLength) {
            skipTo = i + static_cast<std::size_t>(longest.length);
            skipDistance = longest.distance;
        }
        // Each length is tried with the nearest distance that reaches it.
        int length = kMinMatch;
        for (int k = 0; k < count; ++k) {
            const Match& m = found_[static_cast<std::size_t>(k)];
            const std::uint32_t base = here + prices.distance(m.distance);
            for (; length <= m.length; ++length)
                relax(i + static_cast<std::size_t>(length), base + prices.length(length), length, m.distance);
        }
    }
    emit(begin, n, out);
}

void OptimalParser::emit(std::size_t begin, std::size_t n, std::vector<Token>& out) const {
    const std::size_t first = out.size();
    // Follows the recorded arrivals back from the last position, so tokens come out last first;
    // they are then reversed in place after whatever out already held.
    for (std::size_t at = n; at > 0;) {
        if (length_[at] == 0) {
            out.push_back(data_[begin + at - 1]);
            --at;
        } else {
            out.push_back(matchToken(length_[at], std::uint32_t{offset_[at]} + 1));
            at -= length_[at];
        }
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace lha::detail
