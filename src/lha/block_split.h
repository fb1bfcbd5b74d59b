// Where the blocks of a packed stream end. Every block carries its own
// Huffman trees, so a cut pays for a second set of trees and gains where
// the statistics of the tokens change (pictures and programs change within
// a file, text at the seams between its parts).
#pragma once

#include "lh_format.h"
#include "match_finder.h"
#include "symbol_counts.h"
#include "work_memory.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lha::detail {

struct Block {
    std::size_t start, count;  // in tokens, from the first pending one
    SymbolCounts counts;
};

// Blocks are chosen in two steps, each block priced by the entropy of its
// symbols plus a rough price for its trees. First as a cheapest path over
// runs of whole chunks of kChunk tokens: a lone chunk always pays more for
// its own trees than it gains, so adding chunks one at a time never cuts
// anywhere, while pricing every run of chunks finds where the statistics
// change. Then each cut moves by half a chunk, and by a quarter, either
// way where that is cheaper (text changes at the seams between its parts,
// which whole chunks miss), and neighbours that are cheaper as one block
// are joined.
class BlockSplitter {
public:
    static constexpr std::size_t kChunk = 4095;  // tokens
    // Chunks in one block: a block holds at most 65535 tokens.
    static constexpr std::size_t kMaxChunks = 0xFFFF / kChunk;
    // Memory per chunk, cut from the work memory.
    static constexpr std::size_t kChunkCountsBytes = (kNC + kMaxNP) * sizeof(std::uint16_t);

    // Room for the counts of `maxTokens` tokens is cut from `memory`.
    BlockSplitter(std::size_t maxTokens, int np, WorkMemory& memory);

    // Blocks for the tokens `tokens[0, size)`, which start a block, with
    // the counts of their symbols.
    std::vector<Block> split(const Token* tokens, std::size_t size);

private:
    // Counts of one chunk: at most kChunk tokens, so 16 bits do.
    struct ChunkCounts {
        std::array<std::uint16_t, kNC> chars;
        std::array<std::uint16_t, kMaxNP> positions;
    };
    static_assert(sizeof(ChunkCounts) == kChunkCountsBytes);

    // The price of a block whose counts are `a` plus `sign` (1 or -1) times `b`.
    double price(const SymbolCounts& a, const SymbolCounts& b, int sign) const;
    void choose(std::size_t chunks);
    // Moves the cut between `before` and `after` by `step` tokens where
    // that makes the two cheaper.
    void moveCut(const Token* tokens, Block& before, Block& after, std::size_t step) const;

    int np_;
    ChunkCounts* chunks_;  // one per chunk of the tokens split last
    std::size_t capacity_;
    std::vector<double> best_;       // cheapest price of the first k chunks
    std::vector<std::size_t> from_;  // where the last block of that path starts
    std::vector<int> charLimits_;    // per chunk: its characters and lengths past this are unused
};

}  // namespace lha::detail
