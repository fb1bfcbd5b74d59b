// The shortest-path parse on its own: the tokens of each range rebuild
// exactly that range's bytes, with matches that stay inside the range and
// inside the window, wherever the ranges are cut.
#include "parse.h"
#include "shortest_path_parse.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lha::detail {
namespace {

constexpr int kDictBits = 16;  // -lh7-
constexpr int kNp = 17;

// Rebuilds the bytes of `tokens` after `data[0, begin)`; fails on a match
// reaching before the data or further back than the window.
Bytes replay(const Bytes& data, std::size_t begin, const TokenList& tokens) {
    Bytes out(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(begin));
    for (const Token t : tokens) {
        if (t < 256) {
            out.push_back(static_cast<std::uint8_t>(t));
            continue;
        }
        const int length = static_cast<int>(t >> 16) - 256 + kMinMatch;
        const std::size_t distance = (t & 0xFFFF) + 1;
        EXPECT_GE(length, kMinMatch);
        EXPECT_LE(length, kMaxMatch);
        if (distance > out.size() || distance >= (std::size_t{1} << kDictBits)) {
            ADD_FAILURE() << "match " << distance << " back at " << out.size();
            return {};
        }
        for (int k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
    }
    return Bytes(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
}

Bytes withCopy(Bytes data, std::size_t from, std::size_t length, std::size_t distance) {
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), length,
                data.begin() + static_cast<std::ptrdiff_t>(from + distance));
    return data;
}

Bytes withRun(Bytes data, std::size_t at, std::size_t length) {
    std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(at), length, std::uint8_t{0});
    return data;
}

struct Case {
    const char* name;
    Bytes data;
    std::vector<std::size_t> cuts;  // the ranges parsed, one after the other, none over kRange
};

constexpr std::size_t kRange = std::size_t{1} << 15;

std::vector<Case> cases() {
    const Bytes code = test::programCode(200000, 3);
    return {
        {"one byte", Bytes{'x'}, {0, 1}},
        {"one-byte ranges", code, {0, 1, 2, 3, 32000, 32001, 32002}},
        {"ranges of all sizes", code, {0, 32768, 65536, 65537, 98000, 130000, 131071, 163000, 195000, 200000}},
        // A run far longer than the longest match, cut in its middle: the
        // matches taken whole must stop at the range's end.
        {"long run across a cut", withRun(code, 30000, 5000), {0, 32768, 65536}},
        // The copy lies exactly as far back as the window reaches, and one
        // byte further, where it must not be used.
        {"copy at the window's far end", withCopy(code, 1000, 4000, 65535), {0, 32768, 65536, 98304, 131072}},
        {"copy just out of the window", withCopy(code, 1000, 4000, 65536), {0, 32768, 65536, 98304, 131072}},
        {"noise", test::noise(70000, 4), {0, 32768, 65536, 70000}},
    };
}

TEST(ShortestPathParse, EachRangeRebuildsItsOwnBytes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        WorkMemory memory(std::size_t{1} << 20);
        MatchFinder finder(c.data, kDictBits, memory);
        ShortestPathParser parser(c.data, finder, kRange);
        const ParseParams params = defaultParsePlan().loose;
        const Prices prices(kNp);
        std::size_t matched = 0;
        for (std::size_t k = 0; k + 1 < c.cuts.size(); ++k) {
            const std::size_t begin = c.cuts[k], end = c.cuts[k + 1];
            SCOPED_TRACE(begin);
            ASSERT_LE(end - begin, kRange);
            TokenList tokens;
            parser.parse(begin, end, params, prices, tokens);
            matched +=
                static_cast<std::size_t>(std::count_if(tokens.begin(), tokens.end(), [](Token t) { return t >= 256; }));
            const Bytes expected(c.data.begin() + static_cast<std::ptrdiff_t>(begin),
                                 c.data.begin() + static_cast<std::ptrdiff_t>(end));
            ASSERT_EQ(replay(c.data, begin, tokens), expected);
        }
        if (c.data.size() > 100000) {
            EXPECT_GT(matched, 0u) << "the parse found no matches at all";
        }
    }
}

}  // namespace
}  // namespace lha::detail
