#include "parse.h"

namespace lha::detail {

Parser::Parser(std::span<const std::uint8_t> buffer, int dictBits, int np, const ParsePlan& plan)
    : plan_(plan),
      finder_(buffer, dictBits),
      lazy_(buffer, finder_, plan_.lazy),
      optimal_(buffer, finder_, plan_.optimal),
      prices_(np) {}

void Parser::parseStretch(std::size_t begin, std::size_t end, std::vector<Token>& out) {
    const std::size_t first = out.size();
    if (usePrices_) {
        optimal_.parse(begin, end, prices_, out);
    } else {
        lazy_.parse(begin, end, prices_, out);
    }
    prices_.learn(out, first);
    usePrices_ = prices_.bits(out, first) * 100 > static_cast<std::uint64_t>(plan_.optimalAbove) * (end - begin);
}

}  // namespace lha::detail
