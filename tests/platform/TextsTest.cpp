// The string table, the language offset and the numbers read from controls.
#include "platform/StringTable.h"
#include "platform/TextNumbers.h"
#include "platform/Texts.h"
#include "QtPrinters.h"
#include "winsim/TestMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace kivora {
namespace {

using namespace Qt::StringLiterals;

TEST(Texts, LookupByFullNumber)
{
    struct Case {
        int number;
        std::optional<QString> text;
    };
    // A Japanese text sits at its English number plus 1000, so 205 and 1205 are one text. 10001
    // has no Japanese row, so 11001 finds nothing, and numbers with no row give nullopt.
    const Case cases[] = {
        {0, u"BackUp Files"_s},
        {1000, u"ファイル選択"_s},
        {205, u"BackUp"_s},
        {1205, u"バックアップ"_s},
        {120, u"日本語"_s}, // names the language the command switches to
        {1120, u"English"_s},
        {1101, u"ﾌｧｲﾙ"_s},
        {451, u"Restruct is being "_s}, // blanks kept as they stand
        {1471, u"最終レジストリ  再構築 "_s},
        {3302, u"AutoRun && Close"_s},
        {4302, u"ｵｰﾄﾗﾝ&&ｸﾛｰｽﾞ"_s},
        {10000, u" "_s},
        {11000, u"  "_s},
        {10001, u"Netscape backup"_s},
        {11001, std::nullopt}, // no Japanese twin
        {11002, std::nullopt},
        {500, std::nullopt},
        {1500, std::nullopt},
        {-1, std::nullopt},
        {999, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadText(c.number), c.text) << c.number;
}

TEST(Texts, EveryEnglishAndJapaneseNumberIsItsOwn)
{
    // A Japanese number (row plus kJapaneseOffset) must collide with no other number, or one
    // lookup would have two texts.
    std::set<int> numbers;
    for (const StringTableRow& row : StringTableRows()) {
        EXPECT_TRUE(numbers.insert(row.number).second) << row.number;
        if (row.japanese) {
            EXPECT_TRUE(numbers.insert(row.number + kJapaneseOffset).second) << row.number + kJapaneseOffset;
        }
    }
}

TEST(Texts, LanguageOffset)
{
    // Setting 0 gives offset 0 and setting 1 gives 1000, the same shift that LookupByFullNumber
    // adds.
    for (const auto& [setting, offset] : {std::pair{0, 0}, std::pair{1, 1000}}) {
        SetLanguageSetting(setting);
        EXPECT_EQ(LanguageSetting(), setting);
        EXPECT_EQ(LanguageOffset(), offset);
    }
    // The setting is put back to 0 so that later tests start from it.
    SetLanguageSetting(0);
}

TEST(Texts, BytesInTheMachinesCodePage)
{
    struct Case {
        const char* language;
        int number;
        std::string bytes;
        bool found;
    };
    const Case cases[] = {
        {"ja", 1205, "\x83\x6F\x83\x62\x83\x4E\x83\x41\x83\x62\x83\x76", true}, // バックアップ
        {"ja", 1101, "\xCC\xA7\xB2\xD9", true},                                 // half-width ﾌｧｲﾙ
        {"ja", 3001, " The following backup was made in", true},
        {"en", 3004, "Run RESTOR.BAT when backup is RESTOR ", true},
        {"en", 11001, "", false},
    };
    std::unique_ptr<winsim::testing::TestMachine> machine;
    std::string language;
    for (const Case& c : cases) {
        // A machine is rebuilt only when the row's language changes, and the old one is reset
        // before the new one is made.
        if (c.language != language) {
            machine.reset();
            machine = std::make_unique<winsim::testing::TestMachine>("win98", c.language);
            language = c.language;
        }
        // found starts opposite to the expected answer, so a call that never writes it fails.
        bool found = !c.found;
        EXPECT_EQ(LoadTextBytes(c.number, &found), c.bytes) << c.number;
        EXPECT_EQ(found, c.found) << c.number;
    }
}

TEST(TextNumbers, WholeNumbers)
{
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    // Halves round to even (2.5 gives 2, 3.5 gives 4). Blanks around, signs, exponents and &H hex
    // are accepted, the result must fit -32768 to 32767, and stray text fails.
    const Case cases[] = {
        {"205", 205},
        {" 205 ", 205},
        {"+7", 7},
        {"-1", -1},
        {"2.5", 2},
        {"3.5", 4},
        {"205.4", 205},
        {"1e2", 100},
        {"&H10", 16},
        {"32767", 32767},
        {"-32768", -32768},
        {"32768", std::nullopt},
        {"cm", std::nullopt},
        {"CM.htm", std::nullopt},
        {"", std::nullopt},
        {"205abc", std::nullopt},
        {"2 05", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadWholeNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(TextNumbers, ValNumbers)
{
    struct Case {
        const char* text;
        double number;
    };
    // ValNumber ignores blanks, tabs and newlines anywhere and stops at the first character that
    // cannot continue a number. It gives 0 when no number starts the text, and "12e" reads as 12.
    const Case cases[] = {
        {"205", 205}, {"205abc", 205}, {" 2 05", 205}, {"\t10\n001", 10001}, {"2.5x", 2.5},  {"-5", -5},
        {"cm", 0},    {"CM.htm", 0},   {"", 0},        {"&HFF", 255},        {"1e3x", 1000}, {"12e", 12},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ValNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(TextNumbers, IndexesFitSixteenBits)
{
    EXPECT_EQ(TextIndex(205, 1000), 1205);
    EXPECT_EQ(TextIndex(2.5, 0), 2);
    EXPECT_EQ(TextIndex(32767, 0), 32767);
    // 31768 plus offset 1000 is 32768, one past the sixteen-bit limit, so no index comes back.
    EXPECT_EQ(TextIndex(31768, 1000), std::nullopt);
    EXPECT_EQ(TextIndex(99999, 0), std::nullopt);
}

} // namespace
} // namespace kivora
