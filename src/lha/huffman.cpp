/*
 * Derives length-limited Huffman code lengths from symbol counts, turns lengths into canonical
 * codes, and decodes such codes. buildCodeLengths and buildCodes serve packing. On the reading
 * side, HuffmanDecoder::build or buildSingle must run before decode. build fills a table indexed
 * by the next tableBits_ bits, whose entries are symbol<<8 | length. Codes longer than the table
 * leave kSlow slots, which decodeSlow resolves from lengthCount_ and sorted_. Both sides give out
 * codes in (length, symbol) order, so equal lengths always yield equal codes.
 */
#include "huffman.h"

#include <algorithm>
#include <numeric>

namespace lha::detail {

void buildCodeLengths(const std::uint32_t* freq, int count, int maxBits, std::uint8_t* lengths) {
    std::fill(lengths, lengths + count, std::uint8_t{0});
    std::vector<int> used;
    for (int s = 0; s < count; ++s)
        if (freq[s] != 0) used.push_back(s);
    if (used.empty()) return;
    if (used.size() == 1) {
        lengths[used[0]] = 1;
        return;
    }
    // Ascending by frequency; ties by symbol keep the result deterministic.
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return freq[a] < freq[b]; });

    // Two-queue Huffman construction: leaves come sorted, and internal
    // nodes are created in non-decreasing weight order.
    const int leaves = static_cast<int>(used.size());
    // Leaves occupy indices 0..leaves-1 and internal nodes follow from `leaves`, so the root ends
    // up at made-1.
    std::vector<std::uint64_t> weight(2 * leaves);
    std::vector<int> parent(2 * leaves, -1);
    for (int i = 0; i < leaves; ++i) weight[i] = freq[used[i]];
    int nextLeaf = 0, nextNode = leaves, made = leaves;
    auto takeSmallest = [&]() {
        // nextNode >= made means no internal node is waiting. On equal weights the leaf is taken
        // first.
        if (nextLeaf < leaves && (nextNode >= made || weight[nextLeaf] <= weight[nextNode])) return nextLeaf++;
        return nextNode++;
    };
    for (int k = 0; k < leaves - 1; ++k) {
        int a = takeSmallest();
        int b = takeSmallest();
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
        ++made;
    }
    // Depth of every leaf, gathered as a count per length (clamped).
    std::vector<int> depth(made, 0);
    std::array<int, 64> perLength{};
    // A parent always has a higher index than its children, so walking downward from below the
    // root finds each parent's depth before its children's.
    for (int n = made - 2; n >= 0; --n) depth[n] = depth[parent[n]] + 1;
    for (int i = 0; i < leaves; ++i) ++perLength[std::min(depth[i], maxBits)];

    // Clamping broke the Kraft sum; push leaves down until it holds again.
    std::uint64_t kraft = 0;
    // Kraft sum scaled by 2^maxBits: a code of length len uses 2^(maxBits-len) units. For example,
    // maxBits 3 and counts {1,1,3} give 4+2+3 = 9, above 8.
    for (int len = 1; len <= maxBits; ++len) kraft += static_cast<std::uint64_t>(perLength[len]) << (maxBits - len);
    while (kraft > (std::uint64_t{1} << maxBits)) {
        --perLength[maxBits];
        // Each pass moves one maxBits leaf under the shortest splittable leaf, lowering the sum by
        // one. For {1,1,3}, one pass gives {1,0,4}, which sums to 4+4 = 8, and the leaf count of 5
        // is kept.
        for (int len = maxBits - 1; len > 0; --len) {
            if (perLength[len] != 0) {
                --perLength[len];
                perLength[len + 1] += 2;
                break;
            }
        }
        --kraft;
    }
    // Longest codes go to the rarest symbols.
    int index = 0;
    // `used` is ascending by frequency, so filling from the longest length down gives the rarest
    // symbols the longest codes.
    for (int len = maxBits; len >= 1; --len)
        for (int k = 0; k < perLength[len]; ++k) lengths[used[index++]] = static_cast<std::uint8_t>(len);
}

// next[len] is the first code of each length, and each symbol of that length takes the next one.
// Lengths {2,1,3,3} give next[1..3] = 0, 2, 6 and codes 10, 0, 110, 111. Symbols of length 0 get
// code 0.
void buildCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
    std::array<int, 18> perLength{};
    for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
    perLength[0] = 0;
    std::array<std::uint32_t, 18> next{};
    std::uint32_t code = 0;
    for (int len = 1; len <= 16; ++len) {
        code = (code + static_cast<std::uint32_t>(perLength[len - 1])) << 1;
        next[len] = code;
    }
    for (int s = 0; s < count; ++s) codes[s] = lengths[s] ? static_cast<std::uint16_t>(next[lengths[s]]++) : 0;
}

// Lengths above 16 and over-subscribed sets are refused. An incomplete set is accepted; its unused
// slots stay kSlow and decodeSlow then returns -1. A code of length len ≤ tableBits_ fills
// 2^(tableBits_-len) slots from code<<(tableBits_-len). With 3 table bits, a 1-bit code 0 fills
// slots 0 to 3.
bool HuffmanDecoder::build(const std::uint8_t* lengths, int count) {
    lengthCount_.fill(0);
    for (int s = 0; s < count; ++s) {
        if (lengths[s] > 16) return false;
        ++lengthCount_[lengths[s]];
    }
    lengthCount_[0] = 0;
    std::uint32_t kraft = 0;
    for (int len = 1; len <= 16; ++len) kraft += static_cast<std::uint32_t>(lengthCount_[len]) << (16 - len);
    if (kraft > (1u << 16)) return false;

    sorted_.clear();
    for (int len = 1; len <= 16; ++len)
        for (int s = 0; s < count; ++s)
            if (lengths[s] == len) sorted_.push_back(static_cast<std::uint16_t>(s));

    std::fill(table_.begin(), table_.end(), kSlow);
    std::uint32_t code = 0;
    std::size_t index = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int k = 0; k < lengthCount_[len]; ++k, ++code) {
            const std::uint16_t symbol = sorted_[index++];
            if (len > tableBits_) continue;
            const std::uint32_t first = code << (tableBits_ - len);
            const std::uint32_t span = 1u << (tableBits_ - len);
            const std::uint32_t entry = (static_cast<std::uint32_t>(symbol) << 8) | static_cast<std::uint32_t>(len);
            std::fill(table_.begin() + first, table_.begin() + first + span, entry);
        }
        code <<= 1;
    }
    return true;
}

// Entries carry length 0, so decode yields the symbol and skips no bits.
void HuffmanDecoder::buildSingle(int symbol) {
    std::fill(table_.begin(), table_.end(), static_cast<std::uint32_t>(symbol) << 8);
    lengthCount_.fill(0);
    sorted_.clear();
}

// `first` is the first canonical code of the current length, and `index` counts the symbols with
// shorter codes. A prefix inside [first, first+count) picks its symbol from sorted_. If no length
// up to 16 matches, the result is -1.
int HuffmanDecoder::decodeSlow(BitReader& bits) {
    const std::uint32_t window = bits.peek(16);
    int first = 0, index = 0;
    for (int len = 1; len <= 16; ++len) {
        const int code = static_cast<int>(window >> (16 - len));
        const int count = lengthCount_[len];
        if (code - first < count) {
            bits.skip(len);
            return sorted_[index + code - first];
        }
        index += count;
        first = (first + count) << 1;
    }
    return -1;
}

}  // namespace lha::detail
