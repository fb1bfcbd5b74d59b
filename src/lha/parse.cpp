#include "parse.h"

#include <array>
#include <cmath>

namespace lha::detail {
namespace {

// Order-0 entropy of the bytes, in 1/100 bit per byte.
int entropyCentibits(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint32_t, 256> counts{};
    for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];
    double bits = 0;
    for (const std::uint32_t c : counts)
        if (c != 0) bits -= c * std::log2(static_cast<double>(c) / static_cast<double>(size));
    return static_cast<int>(bits * 100 / static_cast<double>(size));
}

}  // namespace

// Tuned on prose, C headers, registry text, programs and pictures (see
// bench/lha/RESULTS.md). Where data packs tightly (text) the walks go deep
// into the eight-byte chains: the best matches lie far back, behind many
// that share a short prefix (the walk leaves most of those behind by
// changing chains, see match_finder.cpp). Where it packs loosely (program
// code, pictures) short matches far back pay too, and the eight-byte chain
// is walked only from a position that has a match of four bytes; of those
// stretches, the ones that still pack to 5 bits a byte or less (program
// code, not pictures) are parsed as a shortest path. Where matches save next
// to nothing (data that is already packed) the bytes go out as literals,
// with a stretch searched now and then in case that changes.
ParsePlan defaultParsePlan() {
    return {.tight = {.shortChain = 8,
                      .longChain = 64,
                      .goodLength = 8,
                      .lazyLength = 32,
                      .niceLength = 64,
                      .farLength3 = 4096,
                      .tries3 = 1},
            .loose = {.shortChain = 16,
                      .longChain = 128,
                      .goodLength = 8,
                      .lazyLength = 32,
                      .niceLength = 64,
                      .farLength3 = 65535,
                      .tries3 = 2,
                      .minSaving = -2,
                      .shortChainFirst = true},
            .looseAbove = 250,
            .looseFirstAbove = 700,
            .shortestBelow = 500,
            .literalAbove = 700,
            .literalGain = 3,
            .probeEvery = 8};
}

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
    first_ = true;
    literalRun_ = 0;
}

void Parser::parseStretch(std::size_t begin, std::size_t end, TokenList& out) {
    const std::size_t first = out.size();
    if (first_) {
        // Nothing packed yet to choose by: the bytes themselves tell text
        // and code (tight) from pictures and packed data (loose), whose
        // short matches far back a tight search would not look for.
        first_ = false;
        if (entropyCentibits(buffer_.data() + begin, end - begin) > plan_.looseFirstAbove) mode_ = Mode::Loose;
    }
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
