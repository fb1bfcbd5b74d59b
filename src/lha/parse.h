// Turns input into LZSS tokens for the -lh5- family, stretch by stretch.
//
// Where the previous stretch packed tightly (long matches, few bits per
// byte) the lazy parse is used: it is fast and loses little there. Where
// it packed loosely (short matches, as in program code), the price-based
// parse is used: the bytes cost more to code anyway, and the better choice
// between literals and short matches saves the most there.
#pragma once

#include "lazy_parse.h"
#include "match_finder.h"
#include "optimal_parse.h"
#include "prices.h"

namespace lha::detail {

struct ParsePlan {
    ParseParams lazy;
    ParseParams optimal;
    // Stretches that took more bits per byte than this (in 1/100 bit)
    // are followed by price-based ones.
    int optimalAbove;
};

// Parses a buffer that the caller fills and slides (see MatchFinder): one
// stretch of kStretch bytes at a time, each starting where the last ended.
class Parser {
public:
    static constexpr std::size_t kStretch = OptimalParser::kSegment;

    Parser(std::span<const std::uint8_t> buffer, int dictBits, int np, const ParsePlan& plan);

    MatchFinder& finder() { return finder_; }
    // Appends the tokens of [begin, end) to `out`; matches stay inside it.
    // The buffer must hold input up to 8 bytes past `end`, or up to `end`
    // when that is the end of the input.
    void parseStretch(std::size_t begin, std::size_t end, std::vector<Token>& out);

private:
    ParsePlan plan_;
    MatchFinder finder_;
    LazyParser lazy_;
    OptimalParser optimal_;
    Prices prices_;
    bool usePrices_ = false;  // the first stretch is parsed lazily to learn prices from
};

}  // namespace lha::detail
