// The Linux side of the command line: its options never reach the Windows
// command line, which is the remaining words joined by single blanks.
#include "app/ProgramStart.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

TEST(StartOptionsTest, WindowsCommandLineIsWhatFollowsTheOptions)
{
    struct Case {
        std::vector<std::string> args;
        const char* machine; // nullptr: none given
        const char* commandLine;
        bool error;
    };
    const Case cases[] = {
        {{}, nullptr, "", false},
        {{"--machine", "/m", "/auto", "/close"}, "/m", "/auto /close", false},
        {{"/auto", "--machine", "/m"}, nullptr, "/auto --machine /m", false},
        {{"--", "--machine", "/m"}, nullptr, "--machine /m", false},
        {{"--machine", "/m", "C:\\KIVORA\\Kivora", "/regfix"}, "/m", "C:\\KIVORA\\Kivora /regfix", false},
        {{"--machine"}, nullptr, "", true},
    };
    for (const auto& c : cases) {
        const StartOptions options = parseStartOptions(c.args);
        EXPECT_EQ(options.machine.has_value(), c.machine != nullptr);
        if (c.machine && options.machine) {
            EXPECT_EQ(options.machine->string(), c.machine);
        }
        EXPECT_EQ(options.commandLine, c.commandLine);
        EXPECT_EQ(!options.error.empty(), c.error);
    }
}

} // namespace
} // namespace kivora
