/*
 * Chooses where a run of tokens is cut into blocks. Each block is priced as the entropy of its
 * character/length and position symbols, plus a price per symbol used and a fixed header price.
 * split counts each chunk of kChunk tokens into chunks_, which is cut from work memory. choose
 * then runs a cheapest-path search over runs of up to kMaxChunks chunks, filling best_ and from_.
 * split walks from_ back to build Blocks with summed counts, moves every cut by half and then a
 * quarter chunk through moveCut, and joins neighbours that are cheaper as one. choose reads
 * chunks_ and charLimits_, so it must run after the counting.
 */
#include "block_split.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace lha::detail {
namespace {

// n log2 n for the small counts that most symbols have.
const float* nLogNTable() {
    // Built once, on the first call. Entry 0 stays 0, which matches the rule that 0·log2 0 counts
    // as 0. Entry 8, for example, holds 8·3 = 24.
    static const std::vector<float> table = [] {
        std::vector<float> t(4096);
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = static_cast<float>(i * std::log2(static_cast<double>(i)));
        return t;
    }();
    return table.data();
}

double nLogN(const float* table, std::uint32_t n) {
    // Counts of 4096 and up are past the table and are computed directly.
    return n < 4096 ? static_cast<double>(table[n]) : n * std::log2(static_cast<double>(n));
}

// Bits of `size` symbols at their entropy, the count of symbol i being
// countAt(i), plus a price per symbol used for sending its code length.
template <typename CountAt>
double entropyBits(int size, double treeBitsPerSymbol, CountAt countAt) {
    const float* table = nLogNTable();
    std::uint32_t total = 0;
    int used = 0;
    double sum = 0;
    // countAt is called exactly once per index, in rising order. choose depends on this, because
    // its callback adds to the block's counts as a side effect.
    for (int i = 0; i < size; ++i) {
        const std::uint32_t n = countAt(i);
        if (n == 0) continue;
        total += n;
        sum += nLogN(table, n);
        ++used;
    }
    // total·log2 total − Σ n·log2 n equals Σ n·log2(total/n), the bits needed to code each symbol
    // at its ideal length. For counts {2, 2}: 4·2 − (2 + 2) = 4 bits, plus 2·treeBitsPerSymbol. No
    // symbols at all costs nothing, not even a tree.
    return total > 0 ? nLogN(table, total) - sum + used * treeBitsPerSymbol : 0.0;
}

// Trees of a block: a price per code length sent (character and length
// symbols, positions), and for the rest of its header.
constexpr double kCharTreeBits = 5.0;
constexpr double kPositionTreeBits = 4.0;
// Added once per block, so every cut must save at least this much to pay for itself.
constexpr double kBlockBits = 60.0;

// Used by moveCut to hand tokens across a cut. Every slot of both arrays is touched, whatever np_
// is.
void subtract(SymbolCounts& from, const SymbolCounts& counts) {
    for (std::size_t s = 0; s < from.chars.size(); ++s) from.chars[s] -= counts.chars[s];
    for (std::size_t p = 0; p < from.positions.size(); ++p) from.positions[p] -= counts.positions[p];
}

// Used by moveCut and by the joining step in split. Every slot of both arrays is added.
void add(SymbolCounts& to, const SymbolCounts& counts) {
    for (std::size_t s = 0; s < to.chars.size(); ++s) to.chars[s] += counts.chars[s];
    for (std::size_t p = 0; p < to.positions.size(); ++p) to.positions[p] += counts.positions[p];
}

}  // namespace

// Room for one chunk per kChunk tokens, plus one for the partial last chunk: 65535 tokens gives 16
// + 1 = 17 chunks. best_ and from_ need one more entry, because index 0 stands for the empty
// prefix. The chunk array is left unfilled here; split clears each chunk before counting into it.
BlockSplitter::BlockSplitter(std::size_t maxTokens, int np, WorkMemory& memory)
    : np_(np),
      chunks_(static_cast<ChunkCounts*>(memory.take((maxTokens / kChunk + 1) * sizeof(ChunkCounts)))),
      capacity_(maxTokens / kChunk + 1),
      best_(capacity_ + 1),
      from_(capacity_ + 1),
      charLimits_(capacity_) {}

// With sign −1, callers pass a b that is already contained in a, as moveCut does with the tokens a
// move takes out of a block. Characters are priced over all kNC symbols, positions over np_.
double BlockSplitter::price(const SymbolCounts& a, const SymbolCounts& b, int sign) const {
    // The inner callback holds references to x and y. It is only used during the entropyBits call
    // it is passed to.
    const auto sum = [sign](const auto& x, const auto& y) {
        return [&x, &y, sign](int i) { return sign > 0 ? x[i] + y[i] : x[i] - y[i]; };
    };
    return kBlockBits + entropyBits(kNC, kCharTreeBits, sum(a.chars, b.chars)) +
           entropyBits(np_, kPositionTreeBits, sum(a.positions, b.positions));
}

// The cheapest runs of chunks: best_[end] is the price of the first `end`
// chunks cut best, from_[end] where its last block starts.
void BlockSplitter::choose(std::size_t chunks) {
    // The empty prefix costs nothing and is where every path starts.
    best_[0] = 0;
    for (std::size_t end = 1; end <= chunks; ++end) {
        best_[end] = std::numeric_limits<double>::infinity();
        // Reset for each end, then grown backwards one chunk at a time as start falls.
        SymbolCounts block;
        int charLimit = 0;  // the block's characters and lengths past this are unused
        // start-- > 0 tests before it decrements, so start runs from end−1 down to 0 without
        // wrapping. A block is at most kMaxChunks = 16 chunks, which is 65520 tokens.
        for (std::size_t start = end; start-- > 0 && end - start <= kMaxChunks;) {
            // The block grows backwards by one chunk at a time.
            const ChunkCounts& chunk = chunks_[start];
            // A chunk's counts past its own limit are zero. Skipping those indices while growing
            // therefore loses nothing, even when an earlier chunk raises the limit later.
            charLimit = std::max(charLimit, charLimits_[start]);
            // The callback adds the chunk's count into the block and returns the new total. One
            // entropyBits pass thus both extends the block and prices it.
            const auto grow = [](auto& counts, const auto& more) {
                return [&counts, &more](int i) { return counts[i] += more[i]; };
            };
            // The cheapest cut of the first start chunks, plus one more block covering chunks
            // [start, end).
            const double price = best_[start] + kBlockBits +
                                 entropyBits(charLimit, kCharTreeBits, grow(block.chars, chunk.chars)) +
                                 entropyBits(np_, kPositionTreeBits, grow(block.positions, chunk.positions));
            // Strict < keeps the first price found. On a tie that is the largest start, that is,
            // the shortest last block.
            if (price < best_[end]) {
                best_[end] = price;
                from_[end] = start;
            }
        }
    }
}

std::vector<Block> BlockSplitter::split(const Token* tokens, std::size_t size) {
    // Rounded up: 10000 tokens make 3 chunks, the last one holding 10000 − 8190 = 1810 tokens.
    const std::size_t chunks = (size + kChunk - 1) / kChunk;
    assert(chunks <= capacity_);
    for (std::size_t k = 0; k < chunks; ++k) {
        ChunkCounts& chunk = chunks_[k];
        chunk.chars.fill(0);
        chunk.positions.fill(0);
        // min clips the last chunk to the tokens that are left.
        countTokens(chunk, tokens + k * kChunk, std::min(kChunk, size - k * kChunk));
        // One past the highest character or length symbol this chunk uses. If that symbol is 260,
        // limit becomes 261. A chunk with no such symbols gets 0.
        int limit = kNC;
        while (limit > 0 && chunk.chars[static_cast<std::size_t>(limit - 1)] == 0) --limit;
        charLimits_[k] = limit;
    }
    choose(chunks);

    std::vector<std::size_t> starts;
    // Follows from_ back from the last chunk to chunk 0. The starts come out last block first,
    // ending with 0. For example, from_[5] = 3 and from_[3] = 0 give {3, 0}.
    for (std::size_t end = chunks; end > 0; end = from_[end]) starts.push_back(from_[end]);
    std::vector<Block> blocks(starts.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Read in reverse, so the blocks come out in stream order. Each block ends where the next
        // one starts, and the last one ends at chunks: {3, 0} gives [0, 3) and [3, 5).
        const std::size_t first = starts[starts.size() - 1 - i];
        const std::size_t end = i + 1 < blocks.size() ? starts[starts.size() - 2 - i] : chunks;
        Block& block = blocks[i];
        block.start = first * kChunk;
        // The last block is clipped to size, because its chunk may be partial.
        block.count = std::min(end * kChunk, size) - block.start;
        for (std::size_t k = first; k < end; ++k) {
            for (std::size_t s = 0; s < block.counts.chars.size(); ++s) block.counts.chars[s] += chunks_[k].chars[s];
            for (std::size_t p = 0; p < block.counts.positions.size(); ++p)
                block.counts.positions[p] += chunks_[k].positions[p];
        }
    }
    // Every cut moves first by 2047 tokens, then by 1023. Pairs are visited left to right, so a
    // moved cut changes blocks[k] before blocks[k] is paired with blocks[k + 1].
    for (const std::size_t step : {kChunk / 2, kChunk / 4})
        for (std::size_t k = 1; k < blocks.size(); ++k) moveCut(tokens, blocks[k - 1], blocks[k], step);
    // A chunk that held the change may be left as a small block of its own.
    const SymbolCounts none;
    // kept indexes the last block that survives. A block that has just absorbed its neighbour can
    // go on to absorb the next one as well.
    std::size_t kept = 0;
    for (std::size_t k = 1; k < blocks.size(); ++k) {
        Block& before = blocks[kept];
        Block& after = blocks[k];
        // A joined block must still hold at most 0xFFFF tokens. Each side priced alone pays its
        // own kBlockBits, so joining also saves one header.
        if (before.count + after.count <= 0xFFFF &&
            price(before.counts, after.counts, 1) < price(before.counts, none, 1) + price(after.counts, none, 1)) {
            before.count += after.count;
            add(before.counts, after.counts);
        } else if (++kept != k) {
            blocks[kept] = after;
        }
    }
    // Keeps blocks 0..kept.
    blocks.resize(kept + 1);
    return blocks;
}

// At most one move is made: back, where before's last step tokens go to after, or on, where
// after's first step tokens go to before. The cheaper of the two wins, and only when it beats
// leaving the cut as it is.
void BlockSplitter::moveCut(const Token* tokens, Block& before, Block& after, std::size_t step) const {
    const std::size_t cut = after.start;
    // Neither block may become empty or grow past 0xFFFF tokens.
    const bool canMoveBack = before.count > step && after.count + step <= 0xFFFF;
    const bool canMoveOn = after.count > step && before.count + step <= 0xFFFF;
    const SymbolCounts none;
    double best = price(before.counts, none, 1) + price(after.counts, none, 1);
    SymbolCounts earlier, later;  // the tokens a move would hand over
    int move = 0;
    if (canMoveBack) {
        earlier.add(tokens + cut - step, step);
        const double p = price(before.counts, earlier, -1) + price(after.counts, earlier, 1);
        if (p < best) {
            best = p;
            move = -1;
        }
    }
    if (canMoveOn) {
        later.add(tokens + cut, step);
        // The forward move has to beat best, which may already be the price of moving back. On a
        // tie the backward move is kept.
        if (price(before.counts, later, 1) + price(after.counts, later, -1) < best) move = 1;
    }
    // Counts and positions are moved together, so each block's counts keep matching its [start,
    // start + count) range.
    if (move < 0) {
        subtract(before.counts, earlier);
        add(after.counts, earlier);
        before.count -= step;
        after.start -= step;
        after.count += step;
    } else if (move > 0) {
        add(before.counts, later);
        subtract(after.counts, later);
        before.count += step;
        after.start += step;
        after.count -= step;
    }
}

}  // namespace lha::detail
