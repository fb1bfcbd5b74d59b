// Set codes, their reading back across the wrap, and the date texts of the
// list of backup sets, in the machine's formats.
#include "platform/MachineDateFormat.h"
#include "backup/SetCode.h"
#include "backup/SetList.h"
#include "winsim/machine/Clock.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace kivora::backup {
namespace {

// Turns a row's readable "yyyy-mm-dd hh:mm[:ss]" text into a time_t through the simulated
// machine's clock parser, so every row can state its instant as text.
std::time_t at(const char* text) { return *winsim::Clock::parse(text); }

// Short date picture, time picture, the two designators that "tt" writes, and the code page the
// pictures are written in; the set dates use this time picture without its seconds.
const DateFormats kJapanese{"yyyy/MM/dd", "H:mm:ss", "AM", "PM", 932};
// The 12-hour picture: its "h" drops the leading zero and "tt" appends AM or PM, as in "1/1/1999
// 10:00 AM".
const DateFormats kEnglish{"M/d/yyyy", "h:mm:ss tt", "AM", "PM", 1252};

// Minutes count from 1999-01-01 00:00 and are written in hex: 10:00 is 600 minutes, 0x258, so
// "000258"; seconds are dropped, so 10:00:59 gives the same code.
TEST(SetCode, MinuteOfTheClockGivesSixHexDigits)
{
    struct Row {
        const char* now;
        std::int64_t minutes;
        const char* code;
    } rows[] = {
        {"1999-01-01 00:00", 0, "00000"}, // one hex digit: "0000" and it make only five
        {"1999-01-01 00:15", 15, "0000F"},         {"1999-01-01 00:16:59", 16, "000010"},
        {"1999-01-01 10:00", 600, "000258"},       {"1999-01-01 10:00:59", 600, "000258"},
        {"1998-12-31 23:59:30", -1, "FFFFFF"},     // before the epoch: two's complement
        {"2030-11-24 20:15", 0xFFFFFF, "FFFFFF"},  // the last code before the wrap
        {"2030-11-24 20:16", 0x1000000, "000000"}, // 16^6 minutes: codes start again
        {"2030-11-24 20:17", 0x1000001, "000001"},
    };
    // Half a minute before the epoch counts as -1, not 0: the count rounds toward the earlier
    // minute, and -1 is written as its low six hex digits.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.now);
        // Each row checks both steps, clock to minute count and count to text, so a failure shows
        // which step broke.
        EXPECT_EQ(MinutesSinceEpoch(at(row.now)), row.minutes);
        EXPECT_EQ(SetCodeText(row.minutes), row.code);
    }
    // The count is taken as a 32-bit signed number before it is written.
    EXPECT_EQ(SetCodeText(std::int64_t{1} << 32 | 0x258), "000258");
}

// Only the last six characters count, read as hex in either case, so any path before the name is
// ignored; fewer than six characters, or any non-hex character among them such as the blank in "Bk
// 00258", gives no code.
TEST(SetCode, CodeIsReadFromTheLastSixCharacters)
{
    struct Row {
        const char* name;
        std::optional<std::uint32_t> code;
    } rows[] = {
        {"Bk000258", 0x258},        {"bk00abCD", 0xABCD},   {"C:\\BK\\Bk123456", 0x123456},
        {"bkphotos", std::nullopt}, {"Bk12", std::nullopt}, {"Bk 00258", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseSetCode(row.name), row.code);
    }
}

// SetMinutes picks, from all the minutes that share a code, the one the present points to:
// 0xFFFFFF seen ten minutes after the wrap is wrap - 1, while 0x000005 then is wrap + 5.
TEST(SetCode, CodeIsReadAsTheMostRecentMinuteCarryingIt)
{
    // kCodePeriod is the span after which codes repeat; the first test shows it as 0x1000000
    // minutes, where "000000" comes back.
    const std::int64_t wrap = kCodePeriod;
    struct Row {
        const char* what;
        std::uint32_t code;
        std::int64_t present;
        std::int64_t minutes;
    } rows[] = {
        {"same minute", 0x258, 600, 600},
        {"an hour ago", 0x258, 660, 600},
        {"before the wrap, seen after it", 0xFFFFFF, wrap + 10, wrap - 1},
        {"after the wrap", 0x000005, wrap + 10, wrap + 5},
        {"clock ran ahead by an hour", 0x258 + 60, 600, 660},
        // Before the wrap a code is its own minute, wherever the clock stands.
        {"clock set back by days", 0x258 + 2000, 600, 600 + 2000},
        {"clock reset to before 1999", 0x258, -5000, 600},
        {"after the wrap, more than a day ahead is a full period old", 0x258 + 2000, wrap + 600, 600 + 2000},
        {"a code is at most one period old", 0x258, wrap + 5'000'000, 600 + wrap},
    };
    // Past the wrap, code 2600 at present wrap + 600 gives 2600, not wrap + 2600; and present wrap
    // + 5,000,000 reads code 0x258 as wrap + 600, which is 4,999,400 minutes old and so under one
    // period.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(SetMinutes(row.code, row.present), row.minutes);
    }
}

// The minute comes from the name's code and is written as the short date plus the time picture
// less its seconds: Bk019CDA is 105690 minutes, 73 days and 570 minutes, so 1999/03/15 9:30.
TEST(SetDateText, ShortDateAndTimeWithoutItsSeconds)
{
    struct Row {
        const char* name;
        const char* now;
        // Held by reference; the rows only refer to the file-level constants, which outlive the
        // array.
        const DateFormats& formats;
        const char* text;
    } rows[] = {
        {"Bk000258", "1999-01-01 10:00", kJapanese, "1999/01/01 10:00"},
        {"Bk019CDA", "1999-03-15 12:00", kJapanese, "1999/03/15 9:30"},
        // A 12-hour format keeps its AM and PM.
        {"Bk000258", "1999-01-01 10:00", kEnglish, "1/1/1999 10:00 AM"},
        {"Bk000050", "1999-01-01 15:00", kEnglish, "1/1/1999 1:20 AM"},
        {"Bk000320", "1999-01-01 15:00", kEnglish, "1/1/1999 1:20 PM"},
        // A clock set back (or reset) leaves the dates of older sets alone.
        {"Bk000258", "1998-12-20 10:00", kJapanese, "1999/01/01 10:00"},
        {"Bk000258", "1980-01-01 00:00", kJapanese, "1999/01/01 10:00"},
        {"Bk000000", "2030-11-25 08:00", kJapanese, "2030/11/24 20:16"},
        {"BkFFFFFF", "2030-11-25 08:00", kJapanese, "2030/11/24 20:15"},
        {"bkphotos", "1999-01-01 10:00", kJapanese, ""},
    };
    // Bk000050 is 80 minutes, 1:20 AM, and Bk000320 is 800 minutes, 13:20, which the 12-hour
    // picture writes as 1:20 PM; a name with no code gives an empty text.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SetDateText(row.name, at(row.now), row.formats), row.text);
    }
}

// FormatPicture writes the instant by the picture's letters: doubled letters pad with a zero,
// three or four "d" or "M" give short or full names, "t" gives the designator's first letter, and
// quoted text passes as is, with two quotes for one.
TEST(DatePicture, WindowsPictureLetters)
{
    const std::string ki = "\x83\x4D"; // キ in code page 932: its trail byte is 'M'
    struct Row {
        const char* picture;
        const char* time;
        int codePage;
        std::string text;
    } rows[] = {
        {"yyyy/MM/dd", "1999-03-05 07:08:09", 932, "1999/03/05"},
        {"M/d/yy", "2005-03-05 07:08:09", 1252, "3/5/05"},
        {"dddd, MMMM d, yyyy", "1999-01-01 00:00", 1252, "Friday, January 1, 1999"},
        {"ddd MMM", "1999-12-25 00:00", 1252, "Sat Dec"},
        {"hh:mm tt", "1999-01-01 00:05", 1252, "12:05 AM"},
        {"h:mm:ss t", "1999-01-01 13:05:07", 1252, "1:05:07 P"},
        {"HH'h'mm", "1999-01-01 07:05", 1252, "07h05"},
        {"'o''clock' H", "1999-01-01 07:05", 1252, "o'clock 7"},
        {"", "1999-01-01 07:05", 932, ""},
    };
    // Midnight on the 12-hour clock shows as 12, as the "hh:mm tt" row gives "12:05 AM".
    for (const auto& row : rows) {
        SCOPED_TRACE(row.picture);
        // Only the designators and the code page come from the formats here, since each row passes
        // its own picture.
        DateFormats formats = row.codePage == 932 ? kJapanese : kEnglish;
        EXPECT_EQ(FormatPicture(at(row.time), row.picture, formats), row.text);
    }
    // A double-byte character passes whole, even when a byte of it looks like a letter.
    EXPECT_EQ(FormatPicture(at("1999-01-01 00:00"), "yyyy" + ki + "M", kJapanese), "1999" + ki + "1");
    // Inside quotes the lead byte also keeps its trail byte, so the closing quote is found after
    // the whole character and "d" gives 1.
    EXPECT_EQ(FormatPicture(at("1999-01-01 00:00"), "'" + ki + "'d", kJapanese), ki + "1");
}

// The general date is the short date and the full time picture, with seconds; at midnight exactly
// only the date is written, yet one second past it the time "0:00:01" comes back.
TEST(DatePicture, GeneralDateLeavesOutMidnight)
{
    EXPECT_EQ(GeneralDateText(at("1999-01-01 10:00"), kJapanese), "1999/01/01 10:00:00");
    EXPECT_EQ(GeneralDateText(at("1999-01-01 10:00"), kEnglish), "1/1/1999 10:00:00 AM");
    EXPECT_EQ(GeneralDateText(at("1999-01-02 00:00"), kEnglish), "1/2/1999");
    EXPECT_EQ(GeneralDateText(at("1999-01-02 00:00:01"), kJapanese), "1999/01/02 0:00:01");
}

// PictureWithoutSeconds drops the "s" or "ss" field together with the separator before it, keeps
// what follows, such as " tt", and leaves a quoted "ss" alone.
TEST(DatePicture, SecondsGoWithTheSeparatorBeforeThem)
{
    // Converted from UTF-8 to code page 932 bytes, the form the picture takes on the machine; its
    // row shows the quoted character after the seconds going with them while the one before stays.
    const std::string gogo = winsim::text::fromUtf8("tt h'時'mm'分'ss'秒'", 932);
    struct Row {
        std::string picture;
        std::string withoutSeconds;
    } rows[] = {
        {"H:mm:ss", "H:mm"},
        {"h:mm:ss tt", "h:mm tt"},
        {"tt hh:mm:ss", "tt hh:mm"},
        {"HH.mm.s", "HH.mm"},
        {"H:mm", "H:mm"},
        {"'ss' H:mm", "'ss' H:mm"},
        {gogo, winsim::text::fromUtf8("tt h'時'mm'分'", 932)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.picture);
        EXPECT_EQ(PictureWithoutSeconds(row.picture, 932), row.withoutSeconds);
    }
}

} // namespace
} // namespace kivora::backup
