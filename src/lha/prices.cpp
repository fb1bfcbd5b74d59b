#include "prices.h"

#include "huffman.h"

namespace lha::detail {
namespace {

// Unseen symbols are priced a little dearer than the rarest seen one, so a
// parse does not lean on them blindly.
void pricesFrom(const std::uint32_t* freq, int count, std::uint32_t* prices) {
    int used = 0;
    for (int s = 0; s < count; ++s) used += freq[s] != 0;
    if (used < 2) return;  // too little to learn from: keep what we had
    std::array<std::uint8_t, kNC> lengths{};
    buildCodeLengths(freq, count, kMaxCodeBits, lengths.data());
    std::uint32_t longest = 0;
    for (int s = 0; s < count; ++s) longest = std::max<std::uint32_t>(longest, lengths[static_cast<std::size_t>(s)]);
    for (int s = 0; s < count; ++s) {
        const std::uint32_t length = lengths[static_cast<std::size_t>(s)];
        prices[s] = length ? length : longest + 2;
    }
}

}  // namespace

Prices::Prices(int np) : np_(np) {
    // Before anything is known: plain bytes, short lengths cheaper than
    // long ones, positions by their extra bits.
    for (int s = 0; s < 256; ++s) symbol_[static_cast<std::size_t>(s)] = 8;
    for (int s = 256; s < kNC; ++s) symbol_[static_cast<std::size_t>(s)] = s - 256 < 16 ? 7 : 10;
    for (int p = 0; p < np; ++p)
        position_[static_cast<std::size_t>(p)] = static_cast<std::uint32_t>(4 + (p > 1 ? p - 1 : 0));
}

std::uint64_t Prices::learn(const TokenList& tokens, std::size_t from) {
    SymbolCounts counts;
    counts.add(tokens.data() + from, tokens.size() - from);
    const auto& chars = counts.chars;
    const auto& positions = counts.positions;
    pricesFrom(chars.data(), kNC, symbol_.data());
    std::array<std::uint32_t, kMaxNP> codeBits = position_;
    for (int p = 2; p < np_; ++p) codeBits[static_cast<std::size_t>(p)] -= static_cast<std::uint32_t>(p - 1);
    pricesFrom(positions.data(), np_, codeBits.data());
    for (int p = 0; p < np_; ++p)
        position_[static_cast<std::size_t>(p)] =
            codeBits[static_cast<std::size_t>(p)] + static_cast<std::uint32_t>(p > 1 ? p - 1 : 0);
    std::uint64_t total = 0;
    for (std::size_t s = 0; s < chars.size(); ++s) total += std::uint64_t{chars[s]} * symbol_[s];
    for (std::size_t p = 0; p < positions.size(); ++p) total += std::uint64_t{positions[p]} * position_[p];
    return total;
}

}  // namespace lha::detail
