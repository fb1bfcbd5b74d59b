// Decoder for -lh5-, -lh6- and -lh7- packed streams.
//
// Output goes to a sliding buffer whose first window is filled with spaces,
// as the original decoders preset their dictionary; this keeps every match
// inside the buffer even when a stream refers to bytes before its start.
#include "bit_reader.h"
#include "huffman.h"
#include "lh_format.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace lha {
namespace {

using detail::BitReader;
using detail::HuffmanDecoder;

// Decodes one packed stream. run() alternates between reading a block header, which rebuilds the
// three Huffman decoders, and decoding that block's symbols into a sliding buffer. Output goes to
// the sink in large pieces. The remaining block count and the trees carry over between turns of
// the loop.
class StreamDecoder {
public:
    StreamDecoder(Method method, std::span<const std::uint8_t> packed)
        : params_(detail::streamParams(method)), bits_(packed) {}
    StreamDecoder(Method method, InputStream& packed) : params_(detail::streamParams(method)), bits_(packed) {}

    void run(std::uint64_t originalSize, const ByteSink& sink) {
        const std::size_t window = std::size_t{1} << params_.dictBits;
        // For a 16-bit dictionary the window is 65536 bytes and the capacity 262144. Smaller
        // windows still get 256 KiB, so the sink is called in large pieces.
        const std::size_t capacity = std::max<std::size_t>(window * 4, 1u << 18);
        // Slack lets a match copy run 8 bytes at a time past its end. Only
        // the first window is preset; the rest is written before it is read.
        const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity + detail::kMaxMatch + 16);
        std::uint8_t* out = buffer.get();
        std::memset(out, ' ', window);
        // pos is where the next byte goes. flushed marks the first byte not yet handed to the
        // sink, so the preset spaces are never output.
        std::size_t pos = window;
        std::size_t flushed = window;
        std::uint64_t remaining = originalSize;
        const std::size_t flushAt = capacity;

        while (remaining > 0) {
            // A header whose count is 0 simply leads to reading another header.
            if (blockLeft_ == 0) {
                readBlockHeader();
                continue;
            }
            --blockLeft_;
            const int c = charDecoder_.decode(bits_);
            if (c < 0) throw FormatError("compressed data is corrupt (bad character code)");
            if (c < 256) {
                out[pos++] = static_cast<std::uint8_t>(c);
                --remaining;
            } else {
                // Codes from 256 up are matches; code 256 is the shortest, kMinMatch bytes.
                std::size_t length = static_cast<std::size_t>(c - 256 + detail::kMinMatch);
                const int p = posDecoder_.decode(bits_);
                if (p < 0) throw FormatError("compressed data is corrupt (bad position code)");
                std::size_t distance = 1;
                // Position code p gives the distance's top bit and p - 1 extra bits: p = 4 reads 3
                // bits, giving distances 9 to 16. p = 0 means distance 1.
                if (p > 0) distance += (std::size_t{1} << (p - 1)) + bits_.get(p - 1);
                // A match may run past the promised size, so it is cut to produce no more than
                // originalSize bytes in all.
                if (length > remaining) length = static_cast<std::size_t>(remaining);
                copyMatch(out, pos, distance, length);
                pos += length;
                remaining -= length;
            }
            // pos can pass flushAt by less than one match, and the slack after capacity holds
            // that. The last window then moves to the front as history for later matches.
            if (pos >= flushAt) {
                sink(out + flushed, pos - flushed);
                std::memmove(out, out + pos - window, window);
                pos = flushed = window;
                if (bits_.overran()) throw FormatError("compressed data is truncated");
            }
        }
        // Truncation is checked at each flush and here rather than after every symbol. A short
        // stream is therefore caught before its last piece reaches the sink.
        if (bits_.overran()) throw FormatError("compressed data is truncated");
        if (pos > flushed) sink(out + flushed, pos - flushed);
    }

private:
    static void copyMatch(std::uint8_t* out, std::size_t pos, std::size_t distance, std::size_t length) {
        std::uint8_t* dst = out + pos;
        const std::uint8_t* src = dst - distance;
        // With a distance of 8 or more, each 8-byte source chunk lies wholly before its
        // destination and is already written. Shorter distances copy byte by byte so the overlap
        // repeats a pattern: distance 1 and length 5 writes the previous byte five times.
        if (distance >= 8) {
            // Chunks may run past `length`; the slack absorbs it and the
            // bytes there are overwritten by later output.
            for (std::size_t i = 0; i < length; i += 8) std::memcpy(dst + i, src + i, 8);
        } else {
            for (std::size_t i = 0; i < length; ++i) dst[i] = src[i];
        }
    }

    void readBlockHeader() {
        // A block holds a 16-bit symbol count, then the code-length tree, the character tree coded
        // with it, and the position tree, in that order. The position tree passes -1, so it has no
        // zero-run field.
        blockLeft_ = bits_.get(16);
        if (bits_.overran()) throw FormatError("compressed data is truncated");
        readPtLengths(detail::kNT, detail::kTBits, detail::kTSpecial, tempDecoder_);
        readCharLengths();
        readPtLengths(params_.np, params_.pbits, -1, posDecoder_);
        if (bits_.overran()) throw FormatError("compressed data is truncated");
    }

    // Lengths of the t tree (code-length alphabet) or of the p tree.
    void readPtLengths(int alphabet, int countBits, int special, HuffmanDecoder& decoder) {
        const int n = static_cast<int>(bits_.get(countBits));
        // A count of 0 means a single symbol whose code takes no bits; the next field names that
        // symbol.
        if (n == 0) {
            const int symbol = static_cast<int>(bits_.get(countBits));
            if (symbol >= alphabet) throw FormatError("compressed data is corrupt (bad tree)");
            decoder.buildSingle(symbol);
            return;
        }
        if (n > alphabet) throw FormatError("compressed data is corrupt (bad tree size)");
        std::uint8_t lengths[detail::kMaxNP + detail::kNT] = {};
        int i = 0;
        while (i < n) {
            // Lengths 0 to 6 take 3 bits. A length of 7 or more is 111 followed by one 1 per extra
            // unit and a closing 0, so 111 1 1 0 is length 9.
            int len = static_cast<int>(bits_.peek(3));
            if (len < 7) {
                bits_.skip(3);
            } else {
                bits_.skip(3);
                while (bits_.get(1) == 1) {
                    if (++len > detail::kMaxCodeBits) throw FormatError("compressed data is corrupt (code too long)");
                }
            }
            lengths[i++] = static_cast<std::uint8_t>(len);
            // After the first `special` lengths, 2 bits give how many zero lengths follow, from 0
            // to 3.
            if (i == special) {
                int zeros = static_cast<int>(bits_.get(2));
                if (i + zeros > alphabet) throw FormatError("compressed data is corrupt (bad tree)");
                while (zeros-- > 0) lengths[i++] = 0;
            }
        }
        if (!decoder.build(lengths, alphabet)) throw FormatError("compressed data is corrupt (bad tree)");
    }

    void readCharLengths() {
        const int n = static_cast<int>(bits_.get(detail::kCBits));
        if (n == 0) {
            const int symbol = static_cast<int>(bits_.get(detail::kCBits));
            if (symbol >= detail::kNC) throw FormatError("compressed data is corrupt (bad tree)");
            charDecoder_.buildSingle(symbol);
            return;
        }
        if (n > detail::kNC) throw FormatError("compressed data is corrupt (bad tree size)");
        std::uint8_t lengths[detail::kNC] = {};
        int i = 0;
        while (i < n) {
            int c = tempDecoder_.decode(bits_);
            if (c < 0) throw FormatError("compressed data is corrupt (bad tree)");
            // Codes above 2 are lengths plus 2. Code 0 is one zero length; code 1 is 3 to 18 zeros
            // taken from 4 bits (0101 gives 8); code 2 is 20 or more zeros taken from kCBits bits.
            if (c > 2) {
                lengths[i++] = static_cast<std::uint8_t>(c - 2);
                continue;
            }
            int zeros = 1;
            if (c == 1) zeros = static_cast<int>(bits_.get(4)) + 3;
            if (c == 2) zeros = static_cast<int>(bits_.get(detail::kCBits)) + 20;
            if (i + zeros > detail::kNC) throw FormatError("compressed data is corrupt (bad tree)");
            i += zeros;  // already zero
        }
        if (!charDecoder_.build(lengths, detail::kNC)) throw FormatError("compressed data is corrupt (bad tree)");
    }

    detail::StreamParams params_;
    BitReader bits_;
    std::uint32_t blockLeft_ = 0;
    HuffmanDecoder charDecoder_{12};
    HuffmanDecoder posDecoder_{8};
    HuffmanDecoder tempDecoder_{8};
};

}  // namespace

void decompress(Method method, std::span<const std::uint8_t> packed, std::uint64_t originalSize, const ByteSink& sink) {
    StreamDecoder(method, packed).run(originalSize, sink);
}

void decompress(Method method, InputStream& packed, std::uint64_t originalSize, const ByteSink& sink) {
    StreamDecoder(method, packed).run(originalSize, sink);
}

Bytes decompress(Method method, std::span<const std::uint8_t> packed, std::uint64_t originalSize) {
    Bytes out;
    // The reservation is capped at 64 MiB, so a large size from a damaged header is not allocated
    // all at once. The vector still grows past that when the data is really there.
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(originalSize, 1u << 26)));
    decompress(method, packed, originalSize,
               [&](const std::uint8_t* data, std::size_t size) { out.insert(out.end(), data, data + size); });
    return out;
}

}  // namespace lha
