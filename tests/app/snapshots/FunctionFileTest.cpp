// Reading the function file's entries: counts, root names and registry
// placeholders, each a row of a table.
#include "snapshots/FunctionFile.h"
#include "winsim/TestMachine.h"

#include <gtest/gtest.h>

namespace kivora::snapshots {
namespace {

TEST(FunctionFile, CountsAreTheWholeNumberAValueBeginsWith)
{
    const struct {
        const char* text;
        long long count;
    } rows[] = {
        {"3", 3}, {"2.9", 2}, {" 4 functions", 4}, {"0", 0}, {"-1", -1}, {"x", 0}, {"", 0}, {"no ent", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CountOf(row.text), row.count) << row.text;
}

TEST(FunctionFile, RootNamesInAnyCaseAndAsNumbers)
{
    winsim::testing::TestMachine m("win98", "ja");
    const struct {
        const char* name;
        std::optional<winapi::HKEY> root;
    } rows[] = {
        {"HKEY_CURRENT_USER", winapi::HKEY_CURRENT_USER},
        {"hkey_local_machine", winapi::HKEY_LOCAL_MACHINE},
        {"HKEY_USER", winapi::HKEY_USERS},
        {"HKEY_USERS", winapi::HKEY_USERS}, // the registry's own name is accepted too
        {"Hkey_Classes_Root", winapi::HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_CONFIG", winapi::HKEY_CURRENT_CONFIG},
        {"-2147483647", winapi::HKEY_CURRENT_USER},
        {"-2147483646abc", winapi::HKEY_LOCAL_MACHINE},
        {"HKCU", 0u},
        {"", 0u},
        {"99999999999", std::nullopt}, // outside 32 bits: the entry cannot be used
        {"-99999999999999999999999", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ResolveRootName(row.name), row.root) << row.name;
    EXPECT_EQ(RootNameOf(winapi::HKEY_USERS), "HKEY_USERS");
    EXPECT_EQ(RootNameOf(12), "");
}

TEST(FunctionFile, PlaceholderContentIsWhatStandsInParentheses)
{
    winsim::testing::TestMachine m("win98", "ja");
    const struct {
        const char* entry;
        const char* content;
    } rows[] = {
        {"A(B,C,D)E", "B,C,D"}, {"A(B)C(D)", "BD"}, {"A(B", "B"}, {"A)B(C", "C"}, {"ABC", ""}, {"A((B)", "(B"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(inValue(row.entry), row.content) << row.entry;
}

TEST(FunctionFile, KeyPathsSplitAtTheFirstBackslashOfTheirCharacters)
{
    winsim::testing::TestMachine m("win98", "ja");
    const auto plain = SplitKeyPath("\"HKEY_CURRENT_USER\\Control Panel\\desktop\"");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rootName, "HKEY_CURRENT_USER");
    EXPECT_EQ(plain->subKey, "Control Panel\\desktop");
    EXPECT_FALSE(SplitKeyPath("HKEY_CURRENT_USER"));

    // In Shift-JIS the second byte of 表 (95 5C) is a backslash byte; neither
    // a separator nor a quote is looked for inside it.
    const std::string hyou = "\x95\x5C";
    const auto japanese = SplitKeyPath(hyou + "\\Key");
    ASSERT_TRUE(japanese);
    EXPECT_EQ(japanese->rootName, hyou);
    EXPECT_EQ(japanese->subKey, "Key");
    EXPECT_EQ(FindFirstSeparator(hyou + ",x", ','), 2u);
}

} // namespace
} // namespace kivora::snapshots
