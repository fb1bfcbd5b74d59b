// Where a packed stream's blocks end: blocks cover the tokens in order,
// none over the format's 65535 tokens, each with the counts of exactly its
// own tokens; a change of statistics gets a cut close to where it happens,
// and tokens alike throughout get as few blocks as the format allows.
#include "block_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace lha::detail {
namespace {

constexpr int kNp = 17;  // -lh7-
constexpr std::size_t kChunk = BlockSplitter::kChunk;

// Literals from `letters` letters; with `matches`, every third token is a
// match of 3 to 10 bytes from 1 to 4 KiB back instead.
std::vector<Token> tokens(std::size_t count, int letters, bool matches, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Token> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (matches && i % 3 == 0)
            out[i] = matchToken(3 + static_cast<int>(random() % 8), 1024 + random() % 3072);
        else
            out[i] = 'a' + random() % static_cast<unsigned>(letters);
    }
    return out;
}

std::vector<Token> joined(std::vector<Token> first, const std::vector<Token>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Splits like the encoder: with room for as many tokens as it may hold.
std::vector<Block> split(const std::vector<Token>& all) {
    WorkMemory memory(std::size_t{1} << 20);
    BlockSplitter splitter(std::size_t{1} << 17, kNp, memory);
    return splitter.split(all.data(), all.size());
}

TEST(BlockSplitter, BlocksCoverTheTokensInOrderWithTheirOwnCounts) {
    const std::vector<std::size_t> sizes = {1,           kChunk - 1,      kChunk,           kChunk + 1,
                                            16 * kChunk, 16 * kChunk + 1, 31 * kChunk + 123};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        // Statistics that drift, so that blocks are cut inside.
        std::vector<Token> all;
        for (unsigned part = 0; all.size() < size; ++part)
            all = joined(all, tokens(5000, 4 + 40 * static_cast<int>(part % 2), part % 3 == 0, part));
        all.resize(size);
        std::size_t next = 0;
        for (const Block& block : split(all)) {
            EXPECT_EQ(block.start, next);
            EXPECT_GT(block.count, 0u);
            EXPECT_LE(block.count, 0xFFFFu);
            SymbolCounts own;
            own.add(all.data() + block.start, block.count);
            EXPECT_EQ(block.counts.chars, own.chars);
            EXPECT_EQ(block.counts.positions, own.positions);
            next = block.start + block.count;
        }
        EXPECT_EQ(next, size);
    }
}

TEST(BlockSplitter, CutsCloseToWhereTheStatisticsChange) {
    // Changes away from any chunk's edge, one per row.
    for (const std::size_t change : {std::size_t{10000}, std::size_t{23456}, std::size_t{40000}}) {
        SCOPED_TRACE(change);
        const std::vector<Token> all = joined(tokens(change, 16, false, 1), tokens(60000 - change, 200, true, 2));
        const std::vector<Block> blocks = split(all);
        // A chunk that held the change may keep a small block of its own.
        EXPECT_LE(blocks.size(), 3u);
        const bool cutNear = std::any_of(blocks.begin() + 1, blocks.end(), [&](const Block& b) {
            return (b.start > change ? b.start - change : change - b.start) <= kChunk / 4;
        });
        EXPECT_TRUE(cutNear);
    }
}

TEST(BlockSplitter, TokensAlikeThroughoutGetTheFewestBlocks) {
    const std::vector<Token> all = tokens(30 * kChunk, 64, true, 7);
    EXPECT_EQ(split(all).size(), (all.size() + 0xFFFE) / 0xFFFF);
}

}  // namespace
}  // namespace lha::detail
