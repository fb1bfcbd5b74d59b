// What each symbol of the -lh5- family costs in bits, learnt from the
// tokens of a stretch of input (the trees of neighbouring blocks are much
// alike, so the last stretch prices the next one well).
#pragma once

#include "match_finder.h"
#include "symbol_counts.h"

#include <array>

namespace lha::detail {

class Prices {
public:
    explicit Prices(int np);

    // Replaces the prices with the code lengths of `tokens[from..]`, and
    // returns how many bits those tokens take at the new prices.
    std::uint64_t learn(const TokenList& tokens, std::size_t from);

    std::uint32_t literal(std::uint8_t byte) const { return symbol_[byte]; }
    std::uint32_t length(int length) const { return symbol_[static_cast<std::size_t>(256 + length - kMinMatch)]; }
    std::uint32_t distance(std::uint32_t distance) const {
        return position_[static_cast<std::size_t>(positionCode(distance - 1))];
    }

private:
    int np_;
    std::array<std::uint32_t, kNC> symbol_{};
    std::array<std::uint32_t, kMaxNP> position_{};  // code length plus extra bits
};

}  // namespace lha::detail
