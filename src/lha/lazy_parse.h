// One-step lazy parse with prices: at each position the match that saves
// the most bits over plain literals is chosen among those found, and it is
// deferred when the match at the next position saves more. Fast, and
// close to the best parse when matches are long.
#pragma once

#include "match_finder.h"
#include "prices.h"

namespace lha::detail {

class LazyParser {
public:
    // Ranges are at most `maxRange` bytes; the running prices are cut from `memory`.
    LazyParser(std::span<const std::uint8_t> data, MatchFinder& finder, std::size_t maxRange, WorkMemory& memory)
        : data_(data),
          finder_(finder),
          found_(kMaxMatch),
          literalBits_(static_cast<std::uint16_t*>(memory.take((maxRange + 1) * sizeof(std::uint16_t)))) {}

    // Appends tokens for [begin, end); matches do not reach past `end`.
    // Every position of the range is inserted into the finder.
    void parse(std::size_t begin, std::size_t end, const ParseParams& params, const Prices& prices, TokenList& out);

private:
    struct Choice {
        int length = 0;
        std::uint32_t distance = 0;
        int saving = 0;  // bits saved over coding the bytes as literals
    };
    Choice best(std::size_t pos, std::size_t end, int atLeast, int chainShift, const Prices& prices);

    std::span<const std::uint8_t> data_;
    MatchFinder& finder_;
    const ParseParams* params_ = nullptr;
    std::vector<Match> found_;
    // Running sum of literal prices over the range, modulo 2^16: the bits
    // a match covers (at most kMaxMatch bytes of at most 18 bits each, the
    // price of an unseen byte) are the difference of two sums, which the
    // wrap leaves exact.
    std::uint16_t* literalBits_;
    std::size_t base_ = 0;
};

}  // namespace lha::detail
