#include "parse.h"

namespace lha::detail {

Parser::Parser(std::span<const std::uint8_t> buffer, int dictBits, int np, const ParsePlan& plan, WorkMemory& memory)
    : buffer_(buffer),
      np_(np),
      plan_(plan),
      finder_(buffer, dictBits, memory),
      lazy_(buffer, finder_, kStretch, memory),
      shortest_(buffer, finder_, kStretch),
      prices_(np) {}

void Parser::restart() {
    finder_.restart();
    prices_ = Prices(np_);
    mode_ = Mode::Tight;
    literalRun_ = 0;
}

void Parser::parseStretch(std::size_t begin, std::size_t end, TokenList& out) {
    const std::size_t first = out.size();
    if (mode_ == Mode::Literal && ++literalRun_ % plan_.probeEvery != 0) {
        // Data that did not pack: its bytes go out as literals, unsearched
        // and left out of the match finder. A later search may still step
        // onto such a position when it changes chains; it compares the
        // bytes of every candidate, so that costs a step, never a wrong match.
        out.insert(out.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(begin),
                   buffer_.begin() + static_cast<std::ptrdiff_t>(end));
        return;
    }
    if (mode_ == Mode::Shortest)
        shortest_.parse(begin, end, plan_.loose, prices_, out);
    else
        lazy_.parse(begin, end, mode_ == Mode::Tight ? plan_.tight : plan_.loose, prices_, out);
    const std::uint64_t bits = prices_.learn(out, first);
    const auto limit = [&](int centibits) { return static_cast<std::uint64_t>(centibits) * (end - begin); };
    Mode next = bits * 100 > limit(plan_.looseAbove) ? Mode::Loose : Mode::Tight;
    if (next == Mode::Loose && bits * 100 <= limit(plan_.shortestBelow)) next = Mode::Shortest;
    if (bits * 100 > limit(plan_.literalAbove)) {
        // Data that hardly packs: if the matches saved next to nothing over
        // coding the bytes one by one, searching for them is not worth it.
        std::uint64_t literalBits = 0;
        for (std::size_t i = begin; i < end; ++i) literalBits += prices_.literal(buffer_[i]);
        if (bits * 1000 >= literalBits * static_cast<std::uint64_t>(1000 - plan_.literalGain)) next = Mode::Literal;
    }
    if (next != Mode::Literal) literalRun_ = 0;
    mode_ = next;
}

}  // namespace lha::detail
