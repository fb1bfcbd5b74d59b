// The encoder's work memory: pieces are zeros, aligned and apart, also once
// the block is used up and they come from the heap.
#include "work_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <vector>

namespace lha::detail {
namespace {

TEST(WorkMemoryTest, PiecesAreZerosApartFromEachOtherWithinTheBlockAndBeyondIt) {
    WorkMemory memory(std::size_t{1} << 20);
    std::vector<std::pair<std::uint8_t*, std::size_t>> pieces;
    // 24 pieces of 100 KiB: the last few no longer fit in the block.
    for (int i = 0; i < 24; ++i) {
        const std::size_t size = (std::size_t{100} << 10) + static_cast<std::size_t>(i);
        auto* piece = static_cast<std::uint8_t*>(memory.take(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(piece) % 64, 0u) << i;
        EXPECT_TRUE(std::all_of(piece, piece + size, [](std::uint8_t b) { return b == 0; })) << i;
        std::memset(piece, i + 1, size);
        pieces.emplace_back(piece, size);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto [piece, size] = pieces[i];
        EXPECT_TRUE(std::all_of(piece, piece + size, [&](std::uint8_t b) { return b == i + 1; }))
            << "piece " << i << " was overwritten by another";
    }
}

TEST(WorkMemoryTest, AListThatOutgrowsTheBlockKeepsItsItems) {
    WorkMemory memory(std::size_t{64} << 10);
    std::pmr::vector<std::uint32_t> list(&memory);
    list.reserve(1000);
    for (std::uint32_t i = 0; i < 100000; ++i) list.push_back(i * 7);
    for (std::uint32_t i = 0; i < 100000; i += 997) ASSERT_EQ(list[i], i * 7);
}

}  // namespace
}  // namespace lha::detail
