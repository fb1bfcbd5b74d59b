// Entry headers of levels 0, 1 and 2 as read back from built archives, and
// damage to header fields.
#include <lha/archive.h>
#include <lha/sfx.h>

#include "test_support.h"

#include <gtest/gtest.h>

namespace lha {
namespace {

// All entries of the sample archives carry this time; NamesAttributesTimesAndDataSurvive checks
// that it is read back unchanged.
const LocalTime kTime{2003, 7, 14, 9, 26, 52};

// A cp1252 name and a Shift-JIS name: bytes must come back untouched.
const std::string kCp1252Name = "caf\xE9.ini";
const std::string kShiftJisName = "\x83\x65\x83\x58\x83\x67.txt";

// Entries come in a fixed order that the tests index by position: folder "Sub" at 0, the packed
// text inside it at 1, the stored noise file at 2.
Bytes sampleArchive(int level, Method method = Method::Lh5) {
    ArchiveBuilder builder(method, level);
    builder.addFolder({"Sub"}, 0, kTime);
    builder.addFile({"Sub", kShiftJisName}, test::registryText(5000), attr::Archive | attr::ReadOnly, kTime);
    builder.addFile({kCp1252Name}, test::noise(300), attr::Hidden | attr::System, kTime);
    return builder.finish();
}

class HeaderLevel : public ::testing::TestWithParam<int> {};

// Run once per header level. Entry names are compared as raw bytes, so neither the cp1252 nor the
// Shift-JIS name may be converted on the way in or out.
TEST_P(HeaderLevel, NamesAttributesTimesAndDataSurvive) {
    const Bytes image = sampleArchive(GetParam());
    const Listing listing = listArchive(image);
    ASSERT_EQ(listing.error, "");
    ASSERT_EQ(listing.entries.size(), 3u);

    const ArchiveEntry& folder = listing.entries[0];
    EXPECT_TRUE(folder.isFolder);
    // Folder entries carry the "-lhd-" method id and hold no data to unpack.
    EXPECT_EQ(folder.methodId, "-lhd-");
    EXPECT_EQ(folder.components, (std::vector<std::string>{"Sub"}));

    const ArchiveEntry& text = listing.entries[1];
    EXPECT_EQ(text.headerLevel, GetParam());
    EXPECT_EQ(text.components, (std::vector<std::string>{"Sub", kShiftJisName}));
    EXPECT_EQ(text.methodId, "-lh5-");
    EXPECT_EQ(text.attributes, attr::Archive | attr::ReadOnly);
    EXPECT_EQ(text.modified, kTime);
    EXPECT_EQ(unpackEntry(image, text), test::registryText(5000));

    const ArchiveEntry& stored = listing.entries[2];
    EXPECT_EQ(stored.components, (std::vector<std::string>{kCp1252Name}));
    EXPECT_EQ(stored.methodId, "-lh0-") << "noise does not shrink, so it is stored";
    EXPECT_EQ(stored.attributes, attr::Hidden | attr::System);
    EXPECT_EQ(unpackEntry(image, stored), test::noise(300));
}

// Flipping a bit in the second entry's header must stop the listing at that entry. The first entry
// is still returned, and the error says which entry failed and which check caught it.
TEST_P(HeaderLevel, DamagedHeaderStopsTheListingWithAMessage) {
    Bytes image = sampleArchive(GetParam());
    const Listing clean = listArchive(image);
    // The offset comes from an undamaged listing, so it points at the second header before any
    // damage is done.
    const std::size_t second = static_cast<std::size_t>(clean.entries[1].headerOffset);
    image[second + 12] ^= 0x40;  // inside the original-size field
    const Listing listing = listArchive(image);
    EXPECT_EQ(listing.entries.size(), 1u);
    EXPECT_NE(listing.error.find("entry 2"), std::string::npos) << listing.error;
    // Level 2 headers are caught by their header CRC, while levels 0 and 1 are caught by their
    // checksum.
    EXPECT_NE(listing.error.find(GetParam() == 2 ? "header CRC" : "checksum"), std::string::npos) << listing.error;
}

INSTANTIATE_TEST_SUITE_P(Levels, HeaderLevel, ::testing::Values(0, 1, 2));

TEST(Level2Header, NoHeaderStartsWithAZeroByteWhateverTheNameLength) {
    // A header whose size ends in 0x00 would read as the end of the archive.
    for (std::size_t length = 1; length < 300; ++length) {
        // The second entry must still be listed for every name length, which would fail if the
        // first header's size were misread as the end of the archive.
        ArchiveBuilder builder(Method::Lh5, 2);
        builder.addFile({std::string(length, 'n')}, {}, attr::Archive, kTime);
        builder.addFile({"last"}, {}, attr::Archive, kTime);
        const Listing listing = listArchive(builder.finish());
        ASSERT_EQ(listing.entries.size(), 2u) << "name length " << length;
        EXPECT_EQ(listing.entries[0].components.front().size(), length);
    }
}

TEST(Listing, TruncatedDataNamesTheEntry) {
    Bytes image = sampleArchive(2);
    // Removing 100 bytes cuts into the last entry's 300 stored bytes, so the two earlier entries
    // are listed and the error names the third.
    image.resize(image.size() - 100);
    const Listing listing = listArchive(image);
    EXPECT_EQ(listing.entries.size(), 2u);
    EXPECT_NE(listing.error.find(kCp1252Name), std::string::npos) << listing.error;
    EXPECT_NE(listing.error.find("truncated"), std::string::npos) << listing.error;
}

TEST(Listing, FindsTheArchiveBehindTheSelfExtractingStub) {
    const Bytes archive = sampleArchive(2);
    const Bytes program = makeSelfExtracting(archive);
    EXPECT_TRUE(isSelfExtracting(program));
    EXPECT_FALSE(isSelfExtracting(archive));
    // The archive begins immediately after the stub, so listing the program finds all three
    // entries.
    EXPECT_EQ(findArchiveStart(program), kSfxStubSize);
    EXPECT_EQ(listArchive(program).entries.size(), 3u);
}

TEST(Listing, RejectsDataThatIsNoArchive) {
    // Text containing a method id but no valid header must yield no entries and a non-empty error.
    const std::string text = "just some text, -lh5- mentioned but no header";
    const Listing listing = listArchive({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    EXPECT_TRUE(listing.entries.empty());
    EXPECT_FALSE(listing.error.empty());
}

}  // namespace
}  // namespace lha
