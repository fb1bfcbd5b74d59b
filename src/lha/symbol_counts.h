// How often each symbol of the -lh5- family occurs in a run of tokens: what
// the prices, the choice of blocks and the block writer's trees are made of.
#pragma once

#include "lh_format.h"
#include "match_finder.h"

#include <array>
#include <cstdint>

namespace lha::detail {

// The position-tree symbol of a match offset (distance - 1): its bit length.
inline int positionCode(std::uint32_t offset) { return offset == 0 ? 0 : 32 - __builtin_clz(offset); }

// Adds the symbols of `tokens` to `counts`, which has arrays `chars` and
// `positions` of any counting type.
template <typename Counts>
void countTokens(Counts& counts, const Token* tokens, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Token t = tokens[i];
        if (t < 256) {
            ++counts.chars[t];
        } else {
            ++counts.chars[t >> 16];
            ++counts.positions[static_cast<std::size_t>(positionCode(t & 0xFFFF))];
        }
    }
}

struct SymbolCounts {
    std::array<std::uint32_t, kNC> chars{};
    std::array<std::uint32_t, kMaxNP> positions{};

    void add(const Token* tokens, std::size_t count) { countTokens(*this, tokens, count); }
};

}  // namespace lha::detail
