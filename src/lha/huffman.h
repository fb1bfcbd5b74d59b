// Canonical Huffman codes as the -lh5- family uses them: codes are handed
// out by increasing length, and by increasing symbol within one length.
#pragma once

#include "bit_reader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lha::detail {

// Optimal code lengths for `freq`, none longer than `maxBits`. Symbols with
// zero frequency get length 0. With a single used symbol it gets length 1.
void buildCodeLengths(const std::uint32_t* freq, int count, int maxBits, std::uint8_t* lengths);

// Canonical codes for `lengths` (lengths of at most 16 bits).
void buildCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes);

// Table-driven decoder. Short codes resolve through one table lookup; the
// rare longer ones fall back to a canonical walk.
class HuffmanDecoder {
public:
    explicit HuffmanDecoder(int tableBits) : tableBits_(tableBits), table_(std::size_t{1} << tableBits) {}

    // Returns false when the lengths over-subscribe the code space.
    bool build(const std::uint8_t* lengths, int count);
    // Every lookup yields `symbol` without consuming bits.
    void buildSingle(int symbol);

    // Next symbol, or -1 for a bit pattern that belongs to no symbol.
    int decode(BitReader& bits) {
        std::uint32_t entry = table_[bits.peek(tableBits_)];
        if (entry != kSlow) {
            bits.skip(static_cast<int>(entry & 0xFF));
            return static_cast<int>(entry >> 8);
        }
        return decodeSlow(bits);
    }

private:
    static constexpr std::uint32_t kSlow = 0xFFFFFFFFu;
    int decodeSlow(BitReader& bits);

    int tableBits_;
    std::vector<std::uint32_t> table_;
    std::array<int, 17> lengthCount_{};
    std::vector<std::uint16_t> sorted_;  // symbols ordered by (length, symbol)
};

}  // namespace lha::detail
