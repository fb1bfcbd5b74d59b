// How the parser takes the input's first stretch, before anything packed
// tells it what kind of data it has: by the bytes themselves. Bytes that
// look already packed get the loose search (short matches from anywhere in
// the window), text the tight one (short matches only from close by).
#include "parse.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace lha::detail {
namespace {

using test::noise;
using test::registryText;

constexpr int kDictBits = 16;  // -lh7-
constexpr int kNp = 17;
constexpr std::size_t kCopyDistance = 5000;  // beyond the tight search's reach (4096)

// `data` with three-byte copies from kCopyDistance back planted every 64
// bytes in its second half.
Bytes withFarCopies(Bytes data) {
    for (std::size_t at = data.size() / 2; at + 3 < data.size(); at += 64)
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at - kCopyDistance), 3,
                    data.begin() + static_cast<std::ptrdiff_t>(at));
    return data;
}

int farThreeByteMatches(const Bytes& data) {
    WorkMemory memory(std::size_t{1} << 21);
    Parser parser(data, kDictBits, kNp, defaultParsePlan(), memory);
    parser.finder().setEnd(data.size());
    TokenList tokens;
    parser.parseStretch(0, Parser::kStretch, tokens);
    int far = 0;
    for (const Token t : tokens) far += t >= 256 && (t >> 16) == 256 && (t & 0xFFFF) + 1 == kCopyDistance;
    return far;
}

TEST(FirstStretch, PackedLookingBytesAreSearchedForShortMatchesFarBack) {
    const Bytes data = withFarCopies(noise(Parser::kStretch + 64, 3));
    EXPECT_GT(farThreeByteMatches(data), 100);
}

TEST(FirstStretch, TextIsSearchedForShortMatchesOnlyCloseBy) {
    const Bytes data = withFarCopies(registryText(Parser::kStretch + 64, 3));
    EXPECT_EQ(farThreeByteMatches(data), 0);
}

}  // namespace
}  // namespace lha::detail
