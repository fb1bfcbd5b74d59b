// The command line is searched for texts, never split into words; and how
// a stored setting reads as a number.
#include "core/CommandLine.h"
#include "platform/SettingNumber.h"
#include "winsim/TestMachine.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

TEST(CommandLineTest, SwitchesFoundAsTexts)
{
    winsim::testing::TestMachine machine("win98", "ja");
    struct Case {
        std::string commandLine;
        bool regfix, automatic, close;
    };
    const Case cases[] = {
        {"/auto /close", false, true, true},
        {"/nop", false, false, false},
        {"/AUTO", false, true, false},
        {" /regfix", true, false, false},
        {"/REGFIX", false, false, false},
        {"xregfixy", true, false, false},
        {"autoclose", false, true, true},
        {"", false, false, false},
        // Shift-JIS "ア" ends in the byte of "A": no match starts inside a character.
        {"\x83\x41UTO", false, false, false},
        {"\x83\x41 auto", false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WantsRegfix(c.commandLine), c.regfix) << c.commandLine;
        EXPECT_EQ(WantsAuto(c.commandLine), c.automatic) << c.commandLine;
        EXPECT_EQ(WantsClose(c.commandLine), c.close) << c.commandLine;
    }
}

TEST(SettingNumberTest, NumberOfAStoredText)
{
    struct Case {
        const char* text;
        double number;
        long long whole;
    };
    const Case cases[] = {
        {"5", 5, 5},     {"  12abc", 12, 12}, {"no ent", 0, 0},       {"", 0, 0},      {"-3", -3, -3},
        {"2.5", 2.5, 2}, {"3.5", 3.5, 4},     {".5", 0.5, 0},         {"abc 7", 0, 0}, {"+4", 4, 4},
        {"\t3", 3, 3},   {"2.7", 2.7, 3},     {" \t-1.5x", -1.5, -2},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SettingNumber(c.text), c.number) << c.text;
        EXPECT_EQ(SettingWholeNumber(c.text), c.whole) << c.text;
    }
}

} // namespace
} // namespace kivora
