// Price-based parse for the -lh5- family: a stretch of input is parsed as
// a shortest path. Every position may go on with a literal or with any
// length of the matches found there, and the path with the fewest bits at
// the learnt prices wins. It searches positions that the lazy parse skips
// (those inside a chosen match) and so costs more per byte; where matches
// are short and many (program code) it finds cheaper cuts between them.
#pragma once

#include "match_finder.h"
#include "prices.h"

namespace lha::detail {

class ShortestPathParser {
public:
    // Ranges are at most `maxRange` bytes. Its tables come from the heap
    // when it first parses: inputs it is never used on do not pay for them.
    ShortestPathParser(std::span<const std::uint8_t> data, MatchFinder& finder, std::size_t maxRange);

    // Appends the cheapest tokens for [begin, end) at `prices`; matches do
    // not reach past `end`. Every position of the range is inserted into
    // the finder.
    void parse(std::size_t begin, std::size_t end, const ParseParams& params, const Prices& prices, TokenList& out);

private:
    void relax(std::size_t at, std::uint32_t cost, int length, std::uint32_t distance) {
        if (cost < cost_[at]) {
            cost_[at] = cost;
            length_[at] = static_cast<std::uint16_t>(length);
            offset_[at] = static_cast<std::uint16_t>(distance - 1);
        }
    }
    void emit(std::size_t begin, std::size_t n, TokenList& out) const;

    std::span<const std::uint8_t> data_;
    MatchFinder& finder_;
    std::size_t maxRange_;
    std::vector<std::uint32_t> cost_;    // bits to reach each position of the range
    std::vector<std::uint16_t> length_;  // how it is reached: 0 a literal, else a match's length
    std::vector<std::uint16_t> offset_;  // that match's distance - 1
    std::vector<Match> found_;
};

}  // namespace lha::detail
