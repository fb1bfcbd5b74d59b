// Price-based parse for the -lh5- family: a stretch of input is parsed as
// a shortest path. Every position may emit a literal or any length of the
// matches found there, and the path with the fewest bits at the given
// prices wins. About twice the work of the lazy parse per byte; it pays
// most where matches are short.
#pragma once

#include "match_finder.h"
#include "prices.h"

namespace lha::detail {

class OptimalParser {
public:
    OptimalParser(std::span<const std::uint8_t> data, MatchFinder& finder, const ParseParams& params);

    // Appends the cheapest tokens for [begin, end) (at most kSegment bytes);
    // matches do not reach past `end`. Every position is inserted into the finder.
    void parse(std::size_t begin, std::size_t end, const Prices& prices, std::vector<Token>& out);

    static constexpr std::size_t kSegment = 1 << 15;

private:
    void relax(std::size_t at, std::uint32_t cost, int length, std::uint32_t distance);
    void emit(std::size_t begin, std::size_t n, std::vector<Token>& out) const;

    std::span<const std::uint8_t> data_;
    MatchFinder& finder_;
    const ParseParams& params_;
    std::vector<std::uint32_t> cost_;    // bits to reach each position of the stretch
    std::vector<std::uint16_t> length_;  // how it is reached: 0 = literal, else match length
    std::vector<std::uint16_t> offset_;  // distance - 1 of that match
    std::vector<Match> found_;
};

}  // namespace lha::detail
