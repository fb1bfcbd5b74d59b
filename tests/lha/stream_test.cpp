// Streaming: data packed and unpacked in pieces comes out as the one-piece
// calls make it, archives are read and written entry by entry, and a file
// that cannot be rewritten or a source that fails halfway still gives a
// sound archive.
#include <lha/archive.h>
#include <lha/extract.h>
#include <lha/host_volume.h>
#include <lha/sfx.h>
#include <lha/unlha.h>

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lha {
namespace {

using test::noise;
using test::registryText;

// The same timestamp goes into every entry, so two runs of a writer on the same samples can be
// compared byte for byte.
const LocalTime kTime{2001, 2, 3, 4, 5, 6};

// Hands out its bytes a few at a time, in sizes that cycle through odd
// values, as a slow pipe or a small buffer would.
class TrickleInput final : public InputStream {
public:
    // Holds only a view, so the bytes passed in must outlive the stream.
    explicit TrickleInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Each call hands out the least of three values: the caller's capacity, the next size in the
    // cycle and what is left. For ten bytes and a large buffer the calls give 1, 7, 2 and then 0,
    // and 0 marks the end. The cycle advances on every call, including the last one.
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        static constexpr std::size_t kSizes[] = {1, 7, 4093, 2, 65536, 13, 300001};
        const std::size_t n = std::min({capacity, kSizes[turn_++ % 7], bytes_.size() - at_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer);
        at_ += n;
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
    // at_ counts the bytes handed out so far; turn_ counts the calls and picks the size.
    std::size_t at_ = 0, turn_ = 0;
};

// Reads `good` bytes of noise, then fails, as a disk with a bad sector does.
class FailingInput final : public InputStream {
public:
    // The good bytes are fixed noise from seed 21, so every run fails at the same place.
    explicit FailingInput(std::size_t good) : data_(noise(good, 21)) {}
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override {
        // Once the good bytes are gone, each call throws instead of returning 0, so the reader
        // never sees a normal end of data.
        if (at_ == data_.size()) throw IoError("read error");
        const std::size_t n = std::min(capacity, data_.size() - at_);
        std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at_), n, buffer);
        at_ += n;
        return n;
    }

private:
    Bytes data_;
    std::size_t at_ = 0;
};

// An output file in memory that can or cannot go back.
class MemoryOutput final : public OutputFile {
public:
    // rewritable only sets what canRewrite reports; rewrite and truncate work either way.
    explicit MemoryOutput(bool rewritable) : rewritable_(rewritable) {}
    void write(const std::uint8_t* data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    void commit() override {}
    bool canRewrite() const override { return rewritable_; }
    // Overwrites bytes already written, in place. Offset plus size has to stay within what has
    // been written, since nothing grows the buffer here.
    void rewrite(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override {
        std::copy_n(data, size, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // resize can drop bytes at the end, or pad with zeros when growing.
    void truncate(std::uint64_t size) override { bytes.resize(size); }

    // Public so the tests can read the finished archive straight from it.
    Bytes bytes;

private:
    bool rewritable_;
};

// The lambda keeps a reference to data, which must outlive every call. Each call starts a new
// stream at the first byte, so a source opened twice reads the same bytes.
OpenInput opener(const Bytes& data) {
    return [&data] { return std::make_unique<TrickleInput>(data); };
}

// Two megabytes that cross the packer's buffer several times: text, noise,
// and blocks repeated exactly one -lh7- window apart.
Bytes largeMixedInput() {
    // The sizes add up to 900000 + 4 × 65536 + 300000 + 600001 = 2062145 bytes. The four noise
    // blocks are identical, each a copy of the one 65536 bytes before it.
    Bytes out = registryText(900000, 31);
    const Bytes block = noise(65536, 32);
    for (int i = 0; i < 4; ++i) out.insert(out.end(), block.begin(), block.end());
    const Bytes random = noise(300000, 33);
    out.insert(out.end(), random.begin(), random.end());
    const Bytes tail = registryText(600001, 34);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// Runs each test once for every method listed at its instantiation.
class StreamCodec : public ::testing::TestWithParam<Method> {};

// compress on the whole input sets the reference. The streaming Compressor must match it byte for
// byte however the input is cut, and decompress must rebuild the input from a trickle of the
// packed bytes.
TEST_P(StreamCodec, PiecesOfAnySizePackAsOneCallAndUnpackFromATrickle) {
    const Bytes input = largeMixedInput();
    const Bytes whole = compress(GetParam(), input);

    Bytes pieces;
    Compressor packer(GetParam(), [&](const std::uint8_t* data, std::size_t size) {
        pieces.insert(pieces.end(), data, data + size);
    });
    TrickleInput source(input);
    // As large as the largest trickle size, so the reads are cut by the cycle and not by the
    // buffer.
    std::uint8_t buffer[300001];
    while (const std::size_t got = source.read(buffer, sizeof buffer)) packer.write(buffer, got);
    // pieces is compared only after finish has ended the stream.
    packer.finish();
    EXPECT_EQ(pieces, whole);

    Bytes unpacked;
    TrickleInput packed(whole);
    // The unpacked size is given up front, and the output arrives through the callback in pieces.
    decompress(GetParam(), packed, input.size(),
               [&](const std::uint8_t* data, std::size_t size) { unpacked.insert(unpacked.end(), data, data + size); });
    EXPECT_EQ(unpacked, input);
}

// The name generator keeps the three characters after the first one of each method id, because
// gtest names take only letters, digits and underscores; an id of the form "-lh5-" gives "lh5".
INSTANTIATE_TEST_SUITE_P(Methods, StreamCodec, ::testing::Values(Method::Lh5, Method::Lh6, Method::Lh7),
                         [](const auto& info) { return std::string(methodId(info.param)).substr(1, 3); });

// components holds the path parts of an entry, outermost first.
struct Sample {
    std::vector<std::string> components;
    Bytes data;
    const char* method;  // what the entry should be stored with
};

// Covers a nested text file, noise, an empty file and a single byte. The methods are the ones the
// listing is expected to show, not ones the writer is told to use.
std::vector<Sample> archiveSamples() {
    return {{{"REG", "USER.REG"}, registryText(200000, 41), "-lh7-"},
            {{"NOISE.BIN"}, noise(100000, 42), "-lh0-"},
            {{"EMPTY.TXT"}, {}, "-lh0-"},
            {{"TINY.INI"}, Bytes{'x'}, "-lh0-"}};
}

// The parameter is the level passed to ArchiveWriter; each test runs for levels 0, 1 and 2.
class WriterOutput : public ::testing::TestWithParam<int> {};

TEST_P(WriterOutput, RewritableAndPlainFilesGetTheSameArchive) {
    const int level = GetParam();
    const std::vector<Sample> samples = archiveSamples();
    MemoryOutput rewritable(true), plain(false);
    // Both outputs get the same sequence of calls; only canRewrite differs between them.
    for (MemoryOutput* out : {&rewritable, &plain}) {
        ArchiveWriter writer(*out, Method::Lh7, level);
        writer.addFolder({"REG"}, 0, kTime);
        for (const Sample& s : samples) writer.addFile(s.components, opener(s.data), attr::Archive, kTime);
        writer.finish();
    }
    // The writer's output must not depend on whether it can go back into the file.
    EXPECT_EQ(rewritable.bytes, plain.bytes);

    // There are five entries: the folder added first, listed as "-lhd-", then the four samples in
    // the order they were added, so sample i is entry i + 1.
    const Listing listing = listArchive(rewritable.bytes);
    ASSERT_EQ(listing.error, "");
    ASSERT_EQ(listing.entries.size(), 5u);
    EXPECT_EQ(listing.entries[0].methodId, "-lhd-");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        const ArchiveEntry& e = listing.entries[i + 1];
        EXPECT_EQ(e.components, s.components);
        EXPECT_EQ(e.methodId, s.method) << e.path();
        // unpackEntry must give back each sample's exact bytes, the empty one included.
        EXPECT_EQ(unpackEntry(rewritable.bytes, e), s.data) << e.path();
    }
}

// The bad source yields 700000 bytes and then throws. addFile must pass that IoError on, and the
// archive must still hold exactly two entries, the second being AFTER.REG.
TEST_P(WriterOutput, ASourceThatFailsHalfwayLeavesNoTraceOfItsEntry) {
    const Bytes text = registryText(50000, 43);
    for (const bool rewritable : {true, false}) {
        SCOPED_TRACE(rewritable);
        MemoryOutput out(rewritable);
        ArchiveWriter writer(out, Method::Lh5, GetParam());
        writer.addFile({"BEFORE.REG"}, opener(text), attr::Archive, kTime);
        EXPECT_THROW(writer.addFile(
                         {"BAD.DAT"}, [] { return std::make_unique<FailingInput>(700000); }, attr::Archive, kTime),
                     IoError);
        // Adding goes on after the failure, so the writer must be left usable.
        writer.addFile({"AFTER.REG"}, opener(text), attr::Archive, kTime);
        writer.finish();

        const Listing listing = listArchive(out.bytes);
        ASSERT_EQ(listing.error, "");
        ASSERT_EQ(listing.entries.size(), 2u);
        EXPECT_EQ(listing.entries[1].path(), "AFTER.REG");
        EXPECT_EQ(unpackEntry(out.bytes, listing.entries[1]), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, WriterOutput, ::testing::Values(0, 1, 2));

// A stub larger than the reader's search window, full of '-' bytes that
// start no header.
Bytes longStub() {
    // Takes 300000 bytes of noise and puts '-' at every 97th position (indices 0, 97, 194 and so
    // on), 3093 of them.
    Bytes stub = noise(300000, 44);
    for (std::size_t i = 0; i < stub.size(); i += 97) stub[i] = '-';
    return stub;
}

// The archive sits after the stub, followed by four bytes of trailing junk. The sink given to
// copyArchiveTo must end up with the archive from its first header to the very end, tail included.
TEST(ArchiveReader, FindsTheArchiveBehindALongStubAndCopiesItFromThereOn) {
    const std::vector<Sample> samples = archiveSamples();
    ArchiveBuilder builder(Method::Lh6, 1);
    for (const Sample& s : samples) builder.addFile(s.components, s.data, attr::Archive, kTime);
    Bytes archive = builder.finish();
    archive.insert(archive.end(), {'t', 'a', 'i', 'l'});  // after the end byte: kept by a copy
    Bytes program = longStub();
    program.insert(program.end(), archive.begin(), archive.end());

    TrickleInput input(program);
    ArchiveReader reader(input);
    Bytes copied;
    reader.copyArchiveTo(
        [&](const std::uint8_t* data, std::size_t size) { copied.insert(copied.end(), data, data + size); });
    std::size_t i = 0;
    while (const auto entry = reader.next()) {
        ASSERT_LT(i, samples.size());
        if (i == 0) {
            // longStub is deterministic, so calling it again gives the stub's size, 300000.
            EXPECT_EQ(entry->headerOffset, longStub().size());
        }
        // Only even entries are unpacked; the reader must pass over the data of the others by
        // itself.
        if (i % 2 == 0) {
            Bytes data;
            reader.unpack(
                [&](const std::uint8_t* bytes, std::size_t size) { data.insert(data.end(), bytes, bytes + size); });
            EXPECT_EQ(data, samples[i].data);
        }
        ++i;
    }
    // readToEnd comes before the comparison, as the tail lies after the last entry.
    reader.readToEnd();
    EXPECT_EQ(i, samples.size());
    EXPECT_FALSE(reader.damaged());
    EXPECT_EQ(copied, archive);
}

TEST(ArchiveReader, DataCutShortDamagesTheArchiveWhetherUnpackedOrPassedOver) {
    ArchiveBuilder builder(Method::Lh7, 2);
    builder.addFile({"A.REG"}, registryText(40000, 45), attr::Archive, kTime);
    builder.addFile({"B.BIN"}, noise(40000, 46), attr::Archive, kTime);
    const Bytes image = builder.finish();
    const ArchiveEntry last = listArchive(image).entries.back();
    // Keeps B.BIN's header whole and only the first 100 bytes of its data.
    const Bytes cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(last.dataOffset + 100));
    // The same damage must be found whether B.BIN's data is unpacked or skipped by the next call
    // to next.
    for (const bool unpackIt : {true, false}) {
        SCOPED_TRACE(unpackIt);
        TrickleInput input(cut);
        ArchiveReader reader(input);
        // Both headers are complete, so both calls must return an entry.
        ASSERT_TRUE(reader.next());
        ASSERT_TRUE(reader.next());
        try {
            if (unpackIt) reader.unpack([](const std::uint8_t*, std::size_t) {});
            reader.next();
            ADD_FAILURE() << "no error for data cut short";
        } catch (const FormatError& e) {
            // The error must name the entry and say "truncated".
            EXPECT_NE(std::string(e.what()).find("B.BIN"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("truncated"), std::string::npos) << e.what();
        }
        // After the error, the reader reports damage and next gives no more entries.
        EXPECT_TRUE(reader.damaged());
        EXPECT_FALSE(reader.next());
    }
}

// A host volume on which writing one file fails, as on a full disk.
class FailingWriteVolume final : public Volume {
public:
    // Every call goes to a HostVolume on root; only create differs, and only for a path ending in
    // failing.
    FailingWriteVolume(const std::string& root, std::string failing) : host_(root), failing_(std::move(failing)) {}
    std::optional<FileInfo> stat(std::string_view path) override { return host_.stat(path); }
    std::vector<FileInfo> list(std::string_view folder) override { return host_.list(folder); }
    std::unique_ptr<InputStream> openRead(std::string_view path) override { return host_.openRead(path); }
    void makeFolder(std::string_view path) override { host_.makeFolder(path); }
    void setInfo(std::string_view path, std::uint8_t attributes, const LocalTime& modified) override {
        host_.setInfo(path, attributes, modified);
    }
    // The host file is created first and kept as inner, so commit still reaches it, while every
    // write throws "disk full".
    std::unique_ptr<OutputFile> create(std::string_view path) override {
        auto file = host_.create(path);
        if (!path.ends_with(failing_)) return file;
        struct Failing final : OutputFile {
            std::unique_ptr<OutputFile> inner;
            void write(const std::uint8_t*, std::size_t) override { throw IoError("disk full"); }
            void commit() override { inner->commit(); }
        };
        auto failing = std::make_unique<Failing>();
        failing->inner = std::move(file);
        return failing;
    }

private:
    HostVolume host_;
    std::string failing_;
};

// Three 300000-byte entries are read from a trickle. Writing B.REG fails, and the extraction must
// skip the rest of B.REG's data and go on with C.REG.
TEST(Extract, AFileThatCannotBeWrittenLeavesTheEntriesAfterItIntact) {
    ArchiveBuilder builder(Method::Lh7, 2);
    builder.addFile({"A.REG"}, registryText(300000, 48), attr::Archive, kTime);
    builder.addFile({"B.REG"}, registryText(300000, 49), attr::Archive, kTime);
    builder.addFile({"C.REG"}, registryText(300000, 50), attr::Archive, kTime);
    test::ScratchDir dir;
    FailingWriteVolume volume(dir.path(), "B.REG");
    const Bytes image = builder.finish();
    TrickleInput input(image);
    const ExtractReport report = extractStream(volume, input, "Dest", {});
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("B.REG"), std::string::npos) << report.problems[0];
    // A write failure counts as a problem with one entry, not as damage to the archive.
    EXPECT_FALSE(report.archiveDamaged);
    EXPECT_EQ(test::readHostFile(dir.file("Dest/A.REG")), registryText(300000, 48));
    EXPECT_EQ(test::readHostFile(dir.file("Dest/C.REG")), registryText(300000, 50));
    // No partly written B.REG may be left behind.
    EXPECT_FALSE(test::hostFileExists(dir.file("Dest/B.REG")));
}

// The archive lacks its last 50 bytes. Making a program from it must fail with ArchiveDamaged and
// leave the folder as it was.
TEST(SelfExtracting, ADamagedArchiveMakesNoProgram) {
    test::ScratchDir dir;
    HostVolume volume(dir.path());
    ArchiveBuilder builder(Method::Lh5, 2);
    builder.addFile({"A.REG"}, registryText(40000, 47), attr::Archive, kTime);
    const Bytes image = builder.finish();
    test::writeHostFile(dir.file("C/SET/Kivorasfx.lzh"), Bytes(image.begin(), image.end() - 50));
    std::string output;
    EXPECT_EQ(Unlha(volume, R"(s -r2 -x1 -a2 -gu1 -jyo "C:\SET\Kivorasfx" "C:\SET\")", output),
              exitcode::ArchiveDamaged);
    EXPECT_NE(output.find("truncated"), std::string::npos) << output;
    std::vector<std::string> left;
    // directory_iterator lists only the folder's own entries, so anything the command wrote beside
    // the archive, finished or not, would show up here.
    for (const auto& e : std::filesystem::directory_iterator(dir.file("C/SET"))) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"Kivorasfx.lzh"}) << "no program and no temporary file";
}

}  // namespace
}  // namespace lha
