// Match finding for the -lh5- family: hash chains over the sliding window.
#pragma once

#include "lh_format.h"
#include "zero_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <memory_resource>
#include <vector>

namespace lha::detail {

struct ParseParams {
    int shortChain;  // links followed in the chains of four-byte prefixes
    int longChain;   // links followed in the chains of eight-byte prefixes
    int goodLength;  // lazy parse: a match this long quarters the next search
    int lazyLength;  // lazy parse: a match this long is taken without looking ahead
    int niceLength;  // a match this long ends the search
    int farLength3;  // 3-byte matches further away than this are dropped
    int tries3;      // latest positions of a three-byte prefix compared (1 or 2)
    // A match is chosen only if it saves more than this many bits over
    // literals at the learnt prices. Below zero where data packs loosely:
    // prices learnt from what was chosen before make rarely chosen
    // matches (three bytes from far back) dear, so they would stay
    // unchosen even where taking them all makes their codes cheap.
    int minSaving = 0;
    // Walk the four-byte chain first, and the eight-byte one only when
    // that found a match of four bytes or more. Where data packs loosely
    // most positions have no such match, and their eight-byte chains hold
    // only positions whose hash collides; walking them found nothing.
    bool shortChainFirst = false;
};

// Token encoding: a value < 256 is a literal byte; otherwise the high 16
// bits hold the c-tree symbol of the match length (256 + length - 3) and
// the low 16 bits hold distance - 1.
using Token = std::uint32_t;
using TokenList = std::pmr::vector<Token>;

inline Token matchToken(int length, std::uint32_t distance) {
    return (static_cast<Token>(256 + length - 3) << 16) | (distance - 1);
}

struct Match {
    int length;
    std::uint32_t distance;
};

// One set of hash chains: every position linked to the previous one whose
// key hashes alike. Links are kept as 16-bit distances (0 ends the chain),
// which halves the memory a walk touches; no window is larger than 64 KiB.
// `HashBits` bits of each key choose its chain (a constant: the hash is
// computed for every position).
template <int HashBits>
class Chains {
public:
    Chains(int dictBits, WorkMemory& memory)
        : mask_((1u << dictBits) - 1),
          head_(std::size_t{1} << HashBits, memory),
          prev_(std::size_t{1} << dictBits, memory) {}

    void insert(std::uint64_t key, std::int32_t pos) {
        const auto h = static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - HashBits));
        // Heads hold positions plus kBias: an empty one (0) lies so far
        // back that its gap never fits a link.
        const std::int32_t gap = pos + kBias - head_[h];
        prev_[static_cast<std::uint32_t>(pos) & mask_] =
            gap <= 0xFFFF ? static_cast<std::uint16_t>(gap) : std::uint16_t{0};
        head_[h] = pos + kBias;
    }
    void cut(std::int32_t pos) { prev_[static_cast<std::uint32_t>(pos) & mask_] = 0; }
    void clear() {
        head_.clear();
        prev_.clear();
    }
    // Positions move `shift` bytes down (a multiple of 64 KiB, so every
    // link keeps its slot); heads that fall out of reach become empty.
    void slide(std::int32_t shift) {
        for (std::int32_t& head : head_) head = head > shift ? head - shift : 0;
    }
    // The previous position in the chain, or -1.
    std::int32_t before(std::int32_t pos) const {
        const std::uint16_t gap = gapBefore(pos);
        return gap ? pos - gap : -1;
    }
    // How far back the previous position in the chain lies; 0 ends it.
    std::uint16_t gapBefore(std::int32_t pos) const { return prev_[static_cast<std::uint32_t>(pos) & mask_]; }

private:
    static constexpr std::int32_t kBias = 0x10000;

    std::uint32_t mask_;
    ZeroTable<std::int32_t> head_;
    ZeroTable<std::uint16_t> prev_;
};

// Two chains per position. The short one links positions sharing their
// first four bytes and finds the close matches; on repetitive text it
// fills up with near misses, so a second chain links positions sharing
// eight bytes and reaches the long matches far back in the window for the
// same number of steps. Tables of the latest positions of every
// three-byte prefix add short matches.
//
// The finder works on a buffer that a streaming caller refills: positions
// are offsets into it, only the bytes before end() exist, and slide() moves
// the positions down when the caller moves the buffer's contents down.
class MatchFinder {
public:
    // Its tables are cut from `memory`.
    MatchFinder(std::span<const std::uint8_t> data, int dictBits, WorkMemory& memory);

    // How many bytes of the buffer hold input. Positions within 8 bytes of
    // the end are not linked, so callers parse up to 8 bytes short of it
    // until the input is complete.
    std::size_t end() const { return size_; }
    void setEnd(std::size_t size) { size_ = size; }
    // The buffer's contents moved down by `shift` bytes, a multiple of 64 KiB.
    void slide(std::size_t shift);
    // Forgets every position, for a new input in the same buffer.
    void restart();

    // Whether the positions inserted from now on keep the second latest
    // position of their three-byte prefix too (searches with tries3 = 2).
    // Keeping it costs a read of the table on every insert.
    void keepSecondLatest3(bool keep) { keepSecond3_ = keep; }
    // Whether every position searched from now on goes into the eight-byte
    // chains. Searches that walk them only from a position with a match of
    // four bytes (shortChainFirst) need no more than those positions and
    // the ones inside matches there, and link each such position when they
    // search it: where data packs loosely that spares most positions a
    // write to a random place.
    void linkEveryEight(bool every) { linkEveryEight_ = every; }

    // Every position is inserted, in order, before it is searched.
    void insert(std::size_t pos) {
        const auto at = static_cast<std::int32_t>(pos);
        if (pos + 8 > size_) {
            short_.cut(at);
            long_.cut(at);
            latestBefore3_ = secondBefore3_ = 0;
            return;
        }
        std::uint64_t word;
        std::memcpy(&word, data_ + pos, 8);
        short_.insert(word << 32, at);
        if (linkEveryEight_)
            long_.insert(word, at);
        else
            long_.cut(at);
        const std::uint32_t h = hash3(word);
        latestBefore3_ = latest3_[h];
        if (keepSecond3_) {
            secondBefore3_ = second3_[h];
            second3_[h] = latestBefore3_;
        }
        latest3_[h] = static_cast<std::uint16_t>(at);
    }

    // Inserts the positions [from, to), none of which will be searched:
    // the positions a chosen match covers.
    void insertRange(std::size_t from, std::size_t to) {
        const std::size_t last = size_ >= 8 ? std::min(to, size_ - 7) : from;
        std::size_t pos = from;
        for (; pos < last; ++pos) {
            const auto at = static_cast<std::int32_t>(pos);
            std::uint64_t word;
            std::memcpy(&word, data_ + pos, 8);
            short_.insert(word << 32, at);
            long_.insert(word, at);  // inside a match: the eight bytes likely recur
            const std::uint32_t h = hash3(word);
            if (keepSecond3_) second3_[h] = latest3_[h];
            latest3_[h] = static_cast<std::uint16_t>(at);
        }
        for (; pos < to; ++pos) insert(pos);
    }

    // Matches at `pos` (at most `maxLength` long), each longer than the
    // ones reported before it; only matches longer than `atLeast` count.
    // Both walks are `chainShift` bits shorter. Returns how many were written to
    // `out` (room for kMaxMatch).
    int find(std::size_t pos, int maxLength, int atLeast, const ParseParams& params, int chainShift, Match* out) const;

    // Chains of four-byte prefixes hash them to 16 bits: on data that packs
    // loosely most walks end on positions that only hash alike, each a read
    // from a random place; eight-byte prefixes that hash alike are rarer.
    static constexpr int kShortHashBits = 16;
    static constexpr int kLongHashBits = 15;

private:
    static constexpr int kHash3Bits = 17;

    static std::uint32_t hash3(std::uint64_t word) {
        return ((static_cast<std::uint32_t>(word) & 0xFFFFFF) * 0x9E3779B1u) >> (32 - kHash3Bits);
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::int32_t maxDistance_;
    Chains<kShortHashBits> short_;
    mutable Chains<kLongHashBits> long_;  // a search may link the position it searches
    // The low 16 bits of the latest position of each three-byte prefix,
    // and of the one before it: half the memory of whole positions, and no
    // window is larger. The second keeps most of the prefixes that another
    // one hashing alike pushes out; short matches far back are what loosely
    // packing data (pictures) has most. A position never written, or
    // written more than 64 KiB ago, points at some other one, whose bytes
    // the search compares before it trusts them; 0 counts as none.
    ZeroTable<std::uint16_t> latest3_;
    ZeroTable<std::uint16_t> second3_;
    bool keepSecond3_ = false;
    bool linkEveryEight_ = true;
    // Both, for the position inserted last, as they were before it.
    std::uint16_t latestBefore3_ = 0, secondBefore3_ = 0;
};

}  // namespace lha::detail

#include "match_search.h"  // MatchFinder::find
