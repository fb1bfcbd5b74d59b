// The packed-stream layer: round trips for every method and sample shape,
// the Huffman length limit, and damaged streams.
#include <lha/codec.h>

#include "huffman.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <numeric>

namespace lha {
namespace {

using test::noise;
using test::registryText;

struct Sample {
    const char* name;
    Bytes data;
};

Bytes repeatedBlock(std::size_t blockSize, int copies) {
    Bytes block = noise(blockSize, 7), out;
    for (int i = 0; i < copies; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

Bytes smallAlphabet(std::size_t size) {
    Bytes out = noise(size, 8);
    for (auto& b : out) b &= 0x0F;
    return out;
}

// A short period with a flaw every few dozen bytes: each position has
// many earlier ones sharing a long prefix with it, near and far, so match
// searches wade through near misses and switch chains often.
Bytes periodicWithFlaws(std::size_t size) {
    const Bytes flaws = noise(size / 37 + 1, 9);
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>('a' + i % 29);
    for (std::size_t i = 0; i < flaws.size(); ++i) out[(i * 37 + flaws[i]) % size] = flaws[i];
    return out;
}

Bytes programCodeWithRunAndFarCopy() {
    Bytes code = test::programCode(300000, 6);
    std::fill_n(code.begin() + 60000, 10000, std::uint8_t{0});
    std::copy_n(code.begin() + 100000, 3000, code.begin() + 100000 + 65535);
    return code;
}

std::vector<Sample> samples() {
    Bytes mixed = registryText(40000, 3);
    const Bytes random = noise(30000, 4);
    mixed.insert(mixed.end(), random.begin(), random.end());
    const Bytes tail = registryText(40000, 5);
    mixed.insert(mixed.end(), tail.begin(), tail.end());
    return {
        {"one_byte", Bytes{'x'}},
        {"three_bytes", Bytes{'a', 'b', 'c'}},
        {"single_repeated_byte", Bytes(100000, 'a')},
        {"registry_text", registryText(300000)},
        {"noise", noise(200000)},
        {"text_noise_text", mixed},
        // Repeats at exactly the -lh5- window and at the -lh7- window.
        {"repeat_at_8k", repeatedBlock(8192, 4)},
        {"repeat_at_64k", repeatedBlock(65536, 3)},
        {"short_odd_lengths", Bytes{0, 1, 0, 1, 0, 1, 0, 2, 0, 1, 0, 1, 0, 1, 0, 2, 9}},
        // The match found at byte 10 runs to the last byte of the input.
        {"repeat_to_the_last_byte", Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'a', 'b', 'c', 'd', 'e',
                                          'f', 'g', 'h', 'i', 'j', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}},
        {"periodic_with_flaws", periodicWithFlaws(200000)},
        {"sixteen_symbols", smallAlphabet(150000)},
        // Many short matches: parsed as a shortest path after the first
        // stretch. Over 65535 tokens, so blocks are cut at their limit too;
        // a run of zeros across a stretch's end; a copy exactly as far back
        // as the -lh7- window reaches.
        {"program_code", programCodeWithRunAndFarCopy()},
    };
}

class RoundTrip : public ::testing::TestWithParam<Method> {};

TEST_P(RoundTrip, EverySampleComesBackIdentical) {
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        const Bytes packed = compress(GetParam(), sample.data);
        EXPECT_EQ(decompress(GetParam(), packed, sample.data.size()), sample.data);
    }
}

TEST_P(RoundTrip, RedundantTextShrinks) {
    const Bytes text = registryText(200000);
    EXPECT_LT(compress(GetParam(), text).size(), text.size() / 3);
}

// Packing stops searching data that does not pack, but looks again now and
// then, so text after a stretch of noise is still packed.
TEST_P(RoundTrip, TextAfterNoiseIsStillPacked) {
    Bytes data = noise(400000, 12);
    const Bytes text = registryText(400000, 13);
    data.insert(data.end(), text.begin(), text.end());
    const Bytes packed = compress(GetParam(), data);
    EXPECT_LT(packed.size(), 400000 + text.size() * 4 / 10);
    EXPECT_EQ(decompress(GetParam(), packed, data.size()), data);
}

// Noise of six letters (it packs loosely) with a 2000-byte piece of it
// repeated 49 000 bytes on, or with other noise there. Every four letters
// recur every thousand bytes or so, so the four-byte chain is crowded with
// short matches all the way; eight letters hardly recur, and only the
// eight-byte chain reaches the first copy.
Bytes sixLetters(bool repeated) {
    Bytes data = noise(60000, 31);
    for (auto& b : data) b = static_cast<std::uint8_t>('a' + b % 6);
    if (repeated) std::copy_n(data.begin() + 1000, 2000, data.begin() + 50000);
    return data;
}

TEST(LoosePacking, FindsALongMatchFarBackBehindManyShortOnes) {
    const Bytes repeated = sixLetters(true);
    const Bytes packed = compress(Method::Lh7, repeated);
    EXPECT_EQ(decompress(Method::Lh7, packed, repeated.size()), repeated);
    // The copy's 2000 letters are worth 660 bytes packed.
    EXPECT_LT(packed.size() + 500, compress(Method::Lh7, sixLetters(false)).size());
}

TEST_P(RoundTrip, TruncatedStreamIsReportedNotDecodedAsZeros) {
    const Bytes text = registryText(50000);
    const Bytes packed = compress(GetParam(), text);
    for (std::size_t cut : {std::size_t{1}, std::size_t{7}, packed.size() / 2, packed.size() - 1}) {
        SCOPED_TRACE(cut);
        const Bytes shortened(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(decompress(GetParam(), shortened, text.size()), FormatError);
    }
}

TEST_P(RoundTrip, FlippedBitsNeverCrash) {
    const Bytes text = registryText(20000);
    const Bytes packed = compress(GetParam(), text);
    for (std::size_t i = 0; i < 300; ++i) {
        Bytes damaged = packed;
        damaged[(i * 7919) % damaged.size()] ^= static_cast<std::uint8_t>(1u << (i % 8));
        try {
            const Bytes out = decompress(GetParam(), damaged, text.size());
            EXPECT_EQ(out.size(), text.size());
        } catch (const FormatError&) {
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, RoundTrip, ::testing::Values(Method::Lh5, Method::Lh6, Method::Lh7),
                         [](const auto& info) { return std::string(methodId(info.param)).substr(1, 3); });

TEST(Crc16, MatchesTheArcCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(crc16({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xBB3D);
}

TEST(HuffmanLengths, SkewedFrequenciesStayWithinSixteenBitsAndFormACompleteCode) {
    // Fibonacci weights would need codes far longer than 16 bits.
    std::vector<std::uint32_t> freq(40);
    freq[0] = freq[1] = 1;
    for (std::size_t i = 2; i < freq.size(); ++i) freq[i] = freq[i - 1] + freq[i - 2];
    std::vector<std::uint8_t> lengths(freq.size());
    detail::buildCodeLengths(freq.data(), static_cast<int>(freq.size()), 16, lengths.data());
    std::uint64_t kraft = 0;
    for (std::uint8_t len : lengths) {
        ASSERT_GE(len, 1);
        ASSERT_LE(len, 16);
        kraft += std::uint64_t{1} << (16 - len);
    }
    EXPECT_EQ(kraft, std::uint64_t{1} << 16);
    EXPECT_LE(lengths.back(), lengths.front());  // frequent symbols get the short codes
}

TEST(Decompress, GarbageInputIsRejectedOrBounded) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        const Bytes junk = noise(64 + seed * 13, seed);
        try {
            EXPECT_EQ(decompress(Method::Lh7, junk, 5000).size(), 5000u);
        } catch (const FormatError&) {
        }
    }
}

}  // namespace
}  // namespace lha
