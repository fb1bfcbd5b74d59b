// Turns input into LZSS tokens for the -lh5- family, stretch by stretch.
//
// Where the previous stretch packed tightly (long matches, few bits per
// byte) the lazy parse is used: it is fast and loses little there. Where
// it packed loosely (short matches, as in program code), the price-based
// parse is used: the bytes cost more to code anyway, and the better choice
// between literals and short matches saves the most there.
#pragma once

#include "match_finder.h"

namespace lha::detail {

struct ParsePlan {
    ParseParams lazy;
    ParseParams optimal;
    // Stretches that took more bits per byte than this (in 1/100 bit)
    // are followed by price-based ones.
    int optimalAbove;
};

std::vector<Token> parse(std::span<const std::uint8_t> data, int dictBits, int np, const ParsePlan& plan);

}  // namespace lha::detail
