// kivora-lha, the command-line front end: without a root folder given, an
// archive path that does not start with '/' is taken from the folder the
// tool is started in, as it is from any command-line tool; an absolute one
// stands as it is.
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace lha {
namespace {

TEST(ToolTest, ARelativeArchivePathIsTakenFromTheCurrentFolder) {
    test::ScratchDir dir;
    test::writeHostFile(dir.file("in.txt"), std::string("text to pack\n"));
    const std::string tool = KIVORA_LHA_TOOL;
    const std::string in = "cd '" + dir.path() + "' && '" + tool + "' ";
    // Named as the scratch folder is, so that no file of that name lies at /.
    const std::string archive = dir.path().substr(dir.path().rfind('/') + 1) + ".lzh";
    ASSERT_EQ(test::runShell(in + "a -o7 " + archive + " '" + dir.file("in.txt") + "' >/dev/null"), 0);
    EXPECT_TRUE(test::hostFileExists(dir.file(archive)));
    EXPECT_EQ(test::runShell(in + "t " + archive + " >/dev/null"), 0);
    EXPECT_EQ(test::runShell("'" + tool + "' t '" + dir.file(archive) + "' >/dev/null"), 0);
    EXPECT_NE(test::runShell(in + "-C / t " + archive + " >/dev/null 2>&1"), 0) << "a root given: the path is below it";
}

}  // namespace
}  // namespace lha
