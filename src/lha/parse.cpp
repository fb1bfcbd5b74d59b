#include "parse.h"

#include "lazy_parse.h"
#include "optimal_parse.h"
#include "prices.h"

namespace lha::detail {

std::vector<Token> parse(std::span<const std::uint8_t> data, int dictBits, int np, const ParsePlan& plan) {
    std::vector<Token> tokens;
    tokens.reserve(data.size() / 4 + 16);
    MatchFinder finder(data, dictBits);
    LazyParser lazy(data, finder, plan.lazy);
    OptimalParser optimal(data, finder, plan.optimal);
    Prices prices(np);
    bool usePrices = false;  // the first stretch is parsed lazily to learn prices from
    for (std::size_t begin = 0; begin < data.size(); begin += OptimalParser::kSegment) {
        const std::size_t end = std::min(data.size(), begin + OptimalParser::kSegment);
        const std::size_t first = tokens.size();
        if (usePrices) {
            optimal.parse(begin, end, prices, tokens);
        } else {
            lazy.parse(begin, end, prices, tokens);
        }
        prices.learn(tokens, first);
        usePrices = prices.bits(tokens, first) * 100 > static_cast<std::uint64_t>(plan.optimalAbove) * (end - begin);
    }
    return tokens;
}

}  // namespace lha::detail
