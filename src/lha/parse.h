// Turns input into LZSS tokens for the -lh5- family, stretch by stretch.
//
// How a stretch is parsed follows from how the one before it packed. After
// one that packed tightly (text: long matches far back) the lazy parse
// walks the chains deep; after one that packed loosely (program code,
// pictures) the search walks less but takes short matches from anywhere in
// the window, and where such data still packs well (program code) the
// stretch is parsed as a shortest path, which finds better cuts between
// its many short matches; after one where matches saved next to nothing
// (data that is already packed) the bytes go out as literals unsearched,
// and only every few stretches is searched in case the data has changed.
#pragma once

#include "lazy_parse.h"
#include "match_finder.h"
#include "shortest_path_parse.h"
#include "prices.h"

namespace lha::detail {

struct ParsePlan {
    ParseParams tight;  // stretches after one that packed tightly (text)
    ParseParams loose;  // stretches after one that packed loosely (program code, pictures)
    // Bits per byte of the previous stretch, in 1/100 bit, above which the
    // next one is parsed loosely, and above which it is taken as literals.
    int looseAbove;
    // The first stretch has no packed stretch before it: it is parsed
    // loosely when its bytes' order-0 entropy, in 1/100 bit per byte, is
    // above this (data already packed, pictures), else tightly.
    int looseFirstAbove;
    // Loose stretches after one of at most this many bits per byte are
    // parsed as a shortest path (pictures pack looser and have no time for it).
    int shortestBelow;
    int literalAbove;
    // ... provided the matches saved less than this (in 1/1000) over
    // coding each byte as a literal.
    int literalGain;
    // Of the stretches after one that did not pack, every this many is
    // parsed anyway, in case the data packs again.
    int probeEvery;
};

// The plan the encoder packs with.
ParsePlan defaultParsePlan();

// Parses a buffer that the caller fills and slides (see MatchFinder): one
// stretch of kStretch bytes at a time, each starting where the last ended.
class Parser {
public:
    static constexpr std::size_t kStretch = std::size_t{1} << 15;

    // The match finder's tables are cut from `memory`.
    Parser(std::span<const std::uint8_t> buffer, int dictBits, int np, const ParsePlan& plan, WorkMemory& memory);

    MatchFinder& finder() { return finder_; }
    // Forgets all input so far, for a new input in the same buffer.
    void restart();
    // Appends the tokens of [begin, end) to `out`; matches stay inside it.
    // The buffer must hold input up to 8 bytes past `end`, or up to `end`
    // when that is the end of the input.
    void parseStretch(std::size_t begin, std::size_t end, TokenList& out);

private:
    enum class Mode { Tight, Loose, Shortest, Literal };

    std::span<const std::uint8_t> buffer_;
    int np_;
    ParsePlan plan_;
    MatchFinder finder_;
    LazyParser lazy_;
    ShortestPathParser shortest_;
    Prices prices_;
    Mode mode_ = Mode::Tight;
    bool first_ = true;  // the next stretch is the input's first
    int literalRun_ = 0;
};

}  // namespace lha::detail
