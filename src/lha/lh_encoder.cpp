// Encoder for -lh5-, -lh6- and -lh7- packed streams: LZSS tokens from the
// match finder, written in blocks that each carry their own Huffman trees.
#include "bit_writer.h"
#include "block_split.h"
#include "symbol_counts.h"
#include "huffman.h"
#include "lh_format.h"
#include "parse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace lha {
namespace {

using detail::BitWriter;
using detail::Block;
using detail::positionCode;
using detail::SymbolCounts;
using detail::Token;

struct Tree {
    std::array<std::uint8_t, detail::kNC> lengths{};
    std::array<std::uint16_t, detail::kNC> codes{};
    int usedSymbols = 0;
    int onlySymbol = 0;

    void build(const std::uint32_t* freq, int count) {
        usedSymbols = 0;
        for (int s = 0; s < count; ++s) {
            if (freq[s] != 0) {
                ++usedSymbols;
                onlySymbol = s;
            }
        }
        if (usedSymbols <= 1) {
            // A lone symbol is sent as a tree of zero-bit codes.
            lengths.fill(0);
            codes.fill(0);
            if (usedSymbols == 0) onlySymbol = 0;
            return;
        }
        detail::buildCodeLengths(freq, count, detail::kMaxCodeBits, lengths.data());
        detail::buildCodes(lengths.data(), count, codes.data());
    }

    void put(BitWriter& out, int symbol) const { out.put(lengths[symbol], codes[symbol]); }
};

class BlockWriter {
public:
    BlockWriter(BitWriter& out, const detail::StreamParams& params) : out_(out), params_(params) {}

    // `counts` are those of the tokens.
    void write(const Token* tokens, std::size_t count, const SymbolCounts& counts) {
        out_.put(16, static_cast<std::uint32_t>(count));
        charTree_.build(counts.chars.data(), detail::kNC);
        if (charTree_.usedSymbols <= 1) {
            out_.put(detail::kTBits, 0);
            out_.put(detail::kTBits, 0);
            out_.put(detail::kCBits, 0);
            out_.put(detail::kCBits, static_cast<std::uint32_t>(charTree_.onlySymbol));
        } else {
            writeCharTree();
        }
        posTree_.build(counts.positions.data(), params_.np);
        writePtTree(posTree_, params_.np, params_.pbits, -1);

        for (std::size_t i = 0; i < count; ++i) {
            const Token t = tokens[i];
            if (t < 256) {
                charTree_.put(out_, static_cast<int>(t));
                continue;
            }
            charTree_.put(out_, static_cast<int>(t >> 16));
            const std::uint32_t offset = t & 0xFFFF;
            const int p = positionCode(offset);
            posTree_.put(out_, p);
            if (p > 1) out_.put(p - 1, offset & ((1u << (p - 1)) - 1));
        }
    }

private:
    // Zero runs in the c-tree lengths are coded with t symbols 0..2.
    template <typename Emit>
    void walkCharLengths(int n, Emit emit) const {
        int i = 0;
        while (i < n) {
            const int len = charTree_.lengths[static_cast<std::size_t>(i++)];
            if (len != 0) {
                emit(len + 2, 0, 0);
                continue;
            }
            int run = 1;
            while (i < n && charTree_.lengths[static_cast<std::size_t>(i)] == 0) {
                ++i;
                ++run;
            }
            if (run <= 2) {
                for (int k = 0; k < run; ++k) emit(0, 0, 0);
            } else if (run <= 18) {
                emit(1, 4, run - 3);
            } else if (run == 19) {
                emit(0, 0, 0);
                emit(1, 4, 15);
            } else {
                emit(2, detail::kCBits, run - 20);
            }
        }
    }

    void writeCharTree() {
        int n = detail::kNC;
        while (n > 0 && charTree_.lengths[static_cast<std::size_t>(n - 1)] == 0) --n;
        std::array<std::uint32_t, detail::kNT> tFreq{};
        walkCharLengths(n, [&](int symbol, int, int) { ++tFreq[static_cast<std::size_t>(symbol)]; });
        tempTree_.build(tFreq.data(), detail::kNT);
        writePtTree(tempTree_, detail::kNT, detail::kTBits, detail::kTSpecial);
        out_.put(detail::kCBits, static_cast<std::uint32_t>(n));
        walkCharLengths(n, [&](int symbol, int extraBits, int extra) {
            tempTree_.put(out_, symbol);
            if (extraBits) out_.put(extraBits, static_cast<std::uint32_t>(extra));
        });
    }

    void writePtTree(const Tree& tree, int alphabet, int countBits, int special) {
        if (tree.usedSymbols <= 1) {
            out_.put(countBits, 0);
            out_.put(countBits, static_cast<std::uint32_t>(tree.onlySymbol));
            return;
        }
        int n = alphabet;
        while (n > 0 && tree.lengths[static_cast<std::size_t>(n - 1)] == 0) --n;
        out_.put(countBits, static_cast<std::uint32_t>(n));
        int i = 0;
        while (i < n) {
            const int len = tree.lengths[static_cast<std::size_t>(i++)];
            if (len <= 6) {
                out_.put(3, static_cast<std::uint32_t>(len));
            } else {
                out_.put(len - 3, (1u << (len - 3)) - 2);
            }
            if (i == special) {
                while (i < 6 && tree.lengths[static_cast<std::size_t>(i)] == 0) ++i;
                out_.put(2, static_cast<std::uint32_t>(i - special));
            }
        }
    }

    BitWriter& out_;
    detail::StreamParams params_;
    Tree charTree_, posTree_, tempTree_;
};

}  // namespace

// The input goes through a buffer of the largest window plus a stretch
// area. Stretches are parsed as soon as the buffer holds them and the 8
// bytes after them; when the buffer is full its last window moves to the
// front. Tokens wait until they fill several blocks; the blocks are chosen
// over all the waiting tokens, and the last stays behind in case what
// follows joins it. The cuts depend only on the input, not on the pieces
// it comes in. Memory stays the same whatever the size of the input.
class Compressor::Impl {
public:
    Impl(Method method, ByteSink sink)
        : params_(detail::streamParams(method)),
          sink_(std::move(sink)),
          memory_(kWorkBytes),
          buffer_(static_cast<std::uint8_t*>(memory_.take(kCapacity))),
          parser_({buffer_, kCapacity}, params_.dictBits, params_.np, detail::defaultParsePlan(), memory_),
          tokens_(&memory_),
          splitter_(kMaxTokens, params_.np, memory_),
          bits_({static_cast<std::uint8_t*>(memory_.take(kBitBytes)), kBitBytes}, sink_),
          blocks_(bits_, params_) {
        tokens_.reserve(kMaxTokens);
    }

    void write(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            if (fill_ == kCapacity) slide();
            const std::size_t n = std::min(size, kCapacity - fill_);
            std::memcpy(buffer_ + fill_, data, n);
            fill_ += n;
            data += n;
            size -= n;
            parseReady(false);
        }
    }

    void finish() {
        parseReady(true);
        writeBlocks(true);
        bits_.finish();
    }

    // Memory stays; what it held is forgotten, also after a stream that
    // was given up halfway.
    void restart() {
        parser_.restart();
        fill_ = parsed_ = 0;
        tokens_.clear();
        bits_.restart();
    }

private:
    using Parser = detail::Parser;
    static constexpr std::size_t kHistory = std::size_t{1} << 16;  // the largest window
    static constexpr std::size_t kCapacity = kHistory + (std::size_t{1} << 18);
    static constexpr std::size_t kLookahead = 8;  // bytes a position's hash reads
    // Blocks are chosen once this many tokens wait; what stays behind (the
    // last block and the part chunk after it) and a stretch's tokens must fit.
    static constexpr std::size_t kFlushTokens = std::size_t{5} << 14;
    static constexpr std::size_t kMaxTokens = kFlushTokens + Parser::kStretch;
    static_assert(kMaxTokens >= detail::BlockSplitter::kMaxChunks * detail::BlockSplitter::kChunk +
                                    detail::BlockSplitter::kChunk - 1 + Parser::kStretch);
    static constexpr std::size_t kBitBytes = std::size_t{1} << 14;  // packed bytes before they go to the sink
    // The buffer, the match finder's tables (two chains of links and
    // heads, the three-byte tables), the parser's running prices, the
    // tokens, their counts per chunk and the packed bytes: under two MiB,
    // one huge page, so that nothing the packer touches costs a page fault
    // of its own.
    static constexpr std::size_t kWorkBytes =
        kCapacity + 2 * kHistory * 2 +
        ((std::size_t{1} << detail::MatchFinder::kShortHashBits) +
         (std::size_t{1} << detail::MatchFinder::kLongHashBits)) *
            4 +
        (std::size_t{1} << 17) * 4 + (Parser::kStretch + 1) * 2 + kMaxTokens * sizeof(Token) +
        (kMaxTokens / detail::BlockSplitter::kChunk + 1) * detail::BlockSplitter::kChunkCountsBytes + kBitBytes;
    static_assert(kWorkBytes + 16 * 64 <= std::size_t{2} << 20, "the work memory fits one huge page");

    void parseReady(bool inputComplete) {
        parser_.finder().setEnd(fill_);
        while (parsed_ < fill_) {
            const std::size_t end = std::min(parsed_ + Parser::kStretch, fill_);
            if (!inputComplete && (end - parsed_ < Parser::kStretch || end + kLookahead > fill_)) break;
            parser_.parseStretch(parsed_, end, tokens_);
            parsed_ = end;
            if (tokens_.size() >= kFlushTokens) writeBlocks(false);
        }
    }

    // Keeps the window before the next stretch; moves by whole multiples
    // of 64 KiB so the match finder's links keep their slots.
    void slide() {
        const std::size_t shift = (parsed_ - kHistory) & ~(kHistory - 1);
        std::memmove(buffer_, buffer_ + shift, fill_ - shift);
        fill_ -= shift;
        parsed_ -= shift;
        parser_.finder().slide(shift);
    }

    // Writes the blocks that later tokens can no longer change: all but
    // the last, cut from whole chunks only (a part chunk may decide a cut
    // that the whole one would not).
    void writeBlocks(bool all) {
        constexpr std::size_t kChunk = detail::BlockSplitter::kChunk;
        const std::size_t cutFrom = all ? tokens_.size() : tokens_.size() - tokens_.size() % kChunk;
        const std::vector<Block> blocks = splitter_.split(tokens_.data(), cutFrom);
        // The last block waits for what follows, unless nothing more can join it.
        const bool lastFull = blocks.back().count + kChunk > 0xFFFF;
        const std::size_t ready = all || lastFull ? blocks.size() : blocks.size() - 1;
        for (std::size_t i = 0; i < ready; ++i)
            blocks_.write(tokens_.data() + blocks[i].start, blocks[i].count, blocks[i].counts);
        if (!all) {
            const std::size_t written = ready == blocks.size() ? cutFrom : blocks.back().start;
            tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(written));
        }
        bits_.drain();
    }

    detail::StreamParams params_;
    ByteSink sink_;
    detail::WorkMemory memory_;
    std::uint8_t* buffer_;  // in memory_; not cleared: only bytes written are read
    std::size_t fill_ = 0, parsed_ = 0;
    Parser parser_;
    detail::TokenList tokens_;
    detail::BlockSplitter splitter_;
    BitWriter bits_;
    BlockWriter blocks_;
};

Compressor::Compressor(Method method, ByteSink sink) : impl_(std::make_unique<Impl>(method, std::move(sink))) {}
Compressor::~Compressor() = default;
void Compressor::write(const std::uint8_t* data, std::size_t size) { impl_->write(data, size); }
void Compressor::finish() { impl_->finish(); }
void Compressor::restart() { impl_->restart(); }

Bytes compress(Method method, std::span<const std::uint8_t> data) {
    Bytes out;
    out.reserve(data.size() / 2 + 64);
    Compressor packer(method,
                      [&](const std::uint8_t* bytes, std::size_t size) { out.insert(out.end(), bytes, bytes + size); });
    packer.write(data.data(), data.size());
    packer.finish();
    return out;
}

}  // namespace lha
