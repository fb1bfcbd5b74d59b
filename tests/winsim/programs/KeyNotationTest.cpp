// The keystroke notation of SendKeys, walked by characters of the code page.
#include "winsim/programs/KeyNotation.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace winsim {
namespace {

TEST(KeyNotation, NamedKeysBracedCharactersAndRefusals)
{
    // "ボ" is 0x83 0x7B in Shift-JIS: its second byte looks like '{'.
    const std::string bo = text::fromUtf8("ボ", 932);
    struct Row {
        std::string keys;
        int codePage;
        std::optional<std::string> typed;
    } rows[] = {
        {"y", 932, "y"},
        {"N~", 1252, "N\r"},
        {"{ENTER}{esc}{Tab}", 1252, "\r\x1b\t"},
        {"{+}{^}{%}{~}{{}{}}", 1252, "+^%~{}"},
        {bo + "~", 932, bo + "\r"},
        {"{" + bo + "}", 932, bo},
        {"+y", 1252, std::nullopt},   // Shift is not offered
        {"{F4}", 1252, std::nullopt}, // nor other named keys
        {"{ENTER", 1252, std::nullopt},
        {"}", 1252, std::nullopt},
        {"", 1252, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parseKeyNotation(row.keys, row.codePage), row.typed) << row.keys;
}

} // namespace
} // namespace winsim
