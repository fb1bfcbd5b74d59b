// Inputs that once upset the reader (found by fuzzing) are read again:
// they must end in a clean result or a FormatError, never a crash or hang.
#include <lha/archive.h>

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lha {
namespace {

TEST(ReaderCorpus, EveryKeptInputIsHandledCleanly) {
    namespace fs = std::filesystem;
    std::size_t inputs = 0;
    for (const auto& file : fs::directory_iterator(LHA_CORPUS_DIR)) {
        if (!file.is_regular_file() || file.path().extension() == ".md") continue;
        ++inputs;
        SCOPED_TRACE(file.path().filename().string());
        const Bytes image = test::readHostFile(file.path().string());
        const Listing listing = listArchive(image);
        for (const ArchiveEntry& entry : listing.entries) {
            if (entry.isFolder || entry.originalSize > (1u << 24)) continue;
            try {
                EXPECT_EQ(unpackEntry(image, entry).size(), entry.originalSize);
            } catch (const FormatError&) {
            }
        }
    }
    if (inputs == 0) GTEST_SKIP() << "no kept inputs yet";
}

}  // namespace
}  // namespace lha
