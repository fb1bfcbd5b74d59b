#include "shortest_path_parse.h"

#include <algorithm>
#include <limits>

namespace lha::detail {
namespace {

// A match this long is taken whole: the positions it covers are not
// searched and no path goes on from inside it. Searching inside matches
// of up to this length is where the shortest path gains over the lazy
// parse; inside longer ones it costs more time than it saves bits.
constexpr int kTakeWhole = 10;
// Inside the longest match found at the previous position only longer
// matches are looked for, with walks this many bits shorter: most of what
// the chains hold there was seen one position before.
constexpr int kInsideShift = 3;

}  // namespace

ShortestPathParser::ShortestPathParser(std::span<const std::uint8_t> data, MatchFinder& finder, std::size_t maxRange)
    : data_(data), finder_(finder), maxRange_(maxRange), found_(kMaxMatch) {}

void ShortestPathParser::parse(std::size_t begin, std::size_t end, const ParseParams& params, const Prices& prices,
                               TokenList& out) {
    finder_.keepSecondLatest3(params.tries3 > 1);
    finder_.linkEveryEight(true);  // program code: long matches recur
    if (cost_.empty()) {
        cost_.resize(maxRange_ + 1);
        length_.resize(maxRange_ + 1);
        offset_.resize(maxRange_ + 1);
    }
    const std::size_t n = end - begin;
    std::fill(cost_.begin(), cost_.begin() + static_cast<std::ptrdiff_t>(n + 1),
              std::numeric_limits<std::uint32_t>::max());
    cost_[0] = 0;
    // The longest match found at the previous position: one byte shorter
    // here, at the same distance.
    int carried = 0;
    std::uint32_t carriedDistance = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t pos = begin + i;
        const std::uint32_t here = cost_[i];
        finder_.insert(pos);
        relax(i + 1, here + prices.literal(data_[pos]), 0, 1);
        int atLeast = kMinMatch - 1;
        int chainShift = 0;
        if (carried > kMinMatch) {
            --carried;
            relax(i + static_cast<std::size_t>(carried),
                  here + prices.distance(carriedDistance) + prices.length(carried), carried, carriedDistance);
            atLeast = carried;
            chainShift = kInsideShift;
        } else {
            carried = 0;
        }
        const int room = static_cast<int>(std::min<std::size_t>(kMaxMatch, n - i));
        const int count = finder_.find(pos, room, atLeast, params, chainShift, found_.data());
        if (count == 0) continue;
        const Match& longest = found_[static_cast<std::size_t>(count - 1)];
        // Each length goes with the nearest distance that reaches it.
        int length = atLeast + 1;
        for (int k = 0; k < count; ++k) {
            const Match& m = found_[static_cast<std::size_t>(k)];
            const std::uint32_t base = here + prices.distance(m.distance);
            for (; length <= m.length; ++length)
                relax(i + static_cast<std::size_t>(length), base + prices.length(length), length, m.distance);
        }
        if (longest.length >= kTakeWhole) {
            const std::size_t matchEnd = i + static_cast<std::size_t>(longest.length);
            finder_.insertRange(pos + 1, begin + matchEnd);
            i = matchEnd - 1;
            carried = 0;
            continue;
        }
        carried = longest.length;
        carriedDistance = longest.distance;
    }
    emit(begin, n, out);
}

void ShortestPathParser::emit(std::size_t begin, std::size_t n, TokenList& out) const {
    const std::size_t first = out.size();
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
