// LZSS parsing for the -lh5- family: hash chains over the sliding window
// and one-step lazy evaluation (a match is deferred when the next position
// starts a longer one).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lha::detail {

struct ParseParams {
    int maxChain;     // chain links followed per search
    int goodLength;   // a match this long quarters the next search
    int lazyLength;   // a match this long is taken without looking ahead
    int niceLength;   // a match this long ends the search
    int farLength3;   // 3-byte matches further away than this are dropped
};

// Token encoding: a value < 256 is a literal byte; otherwise the high 16
// bits hold the c-tree symbol of the match length (256 + length - 3) and
// the low 16 bits hold distance - 1.
using Token = std::uint32_t;

inline Token matchToken(int length, std::uint32_t distance) {
    return (static_cast<Token>(256 + length - 3) << 16) | (distance - 1);
}

std::vector<Token> parseLzss(std::span<const std::uint8_t> data, int dictBits, const ParseParams& params);

}  // namespace lha::detail
