// Windows naming rules of the simulated drives: wildcards, 8.3 short names
// and path parsing, each a table of behaviours.
#include "winsim/fs/ShortName.h"
#include "winsim/fs/WinPath.h"
#include "winsim/fs/Wildcard.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

#include <set>

namespace winsim {
namespace {

std::string sjis(const char* utf8) { return text::fromUtf8(utf8, 932); }

TEST(Wildcard, MatchesAsTheDirectorySearchDoes)
{
    struct Row {
        const char* pattern;
        const char* name;
        bool matches;
    } rows[] = {
        {"*.ini", "WIN.INI", true},
        {"*.ini", "win.ini", true},
        {"*.INI", "system.ini", true},
        {"*.ini", "WIN.INIX", false},
        {"*.ini", "INI", false},
        {"*.*", "AUTOEXEC.BAT", true},
        {"*.*", "KIVORA", true}, // "*.*" also names files without a dot
        {"Bk*.*", "Bk000258", true},
        {"*", "anything.at.all", true},
        {"?", "A", true},
        {"a?", "a", true}, // '?' may match nothing at the end
        {"a??", "ab", true},
        {"a?c", "ac", false}, // ...but not in the middle
        {"user.da?", "USER.DAT", true},
        {"user.da?", "USER.DA", true},
        {"*.", "README", true}, // "x." names x without an extension
        {"*.", "README.TXT", false},
        {"Bk??????", "Bk000258", true},
        {"Bk??????", "Bk0002589", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(matchesWildcard(r.pattern, r.name, 1252), r.matches) << r.pattern << " vs " << r.name;
}

TEST(Wildcard, DoubleByteCharacterIsOneCharacter)
{
    // "表" is 0x95 0x5C in Shift-JIS: its trail byte is a backslash and one '?' covers both bytes.
    EXPECT_TRUE(matchesWildcard("?.txt", sjis("表.txt"), 932));
    EXPECT_FALSE(matchesWildcard("??.txt", sjis("表.txt") + "x", 932));
    EXPECT_TRUE(matchesWildcard(sjis("ﾃｽﾄ*"), sjis("ﾃｽﾄ資料.doc"), 932));
}

TEST(ShortName, FollowsTheWindowsRules)
{
    struct Row {
        const char* longName;
        std::set<std::string> taken;
        const char* shortName;
    } rows[] = {
        {"WIN.INI", {}, "WIN.INI"},
        {"readme.txt", {}, "README.TXT"}, // fits 8.3: upper-cased, no tail
        {"Program Files", {}, "PROGRA~1"},
        {"Program Files", {"PROGRA~1"}, "PROGRA~2"},
        {"My Documents", {}, "MYDOCU~1"},
        {"letter to bob.html", {}, "LETTER~1.HTM"},
        {"a+b=c.txt", {}, "A_B_C~1.TXT"},
        {".profile", {}, "PROFIL~1"},
        {"archive.tar.gz", {}, "ARCHIV~1.GZ"},
        {"toolongname.txt", {}, "TOOLON~1.TXT"},
        {"x.y.z", {}, "XY~1.Z"},
    };
    for (const auto& r : rows) {
        auto name = makeShortName(r.longName, 1252, [&](const std::string& c) { return r.taken.count(c) > 0; });
        EXPECT_EQ(name, r.shortName) << r.longName;
    }
}

TEST(ShortName, TailsGrowAndTheBaseShrinks)
{
    std::set<std::string> taken;
    for (int i = 1; i <= 9; ++i)
        taken.insert("PROGRA~" + std::to_string(i));
    EXPECT_EQ(makeShortName("Program Files", 1252, [&](const std::string& c) { return taken.count(c) > 0; }),
              "PROGR~10");
}

TEST(ShortName, CountsDoubleByteCharactersInBytesAndNeverSplitsThem)
{
    // Four double-byte characters are eight bytes: too long for six plus "~1".
    auto name = makeShortName(sjis("新しいフォルダ"), 932, [](const std::string&) { return false; });
    EXPECT_EQ(name, sjis("新しい~1"));
    // Five bytes fit, the sixth would split a character: cut before it.
    auto odd = makeShortName(sjis("a新しいフォルダ"), 932, [](const std::string&) { return false; });
    EXPECT_EQ(odd, sjis("A新し~1"));
    EXPECT_TRUE(fitsEightDotThree(sjis("資料.TXT"), 932));
}

TEST(WinPath, ParsesAndStaysInsideTheDrive)
{
    struct Row {
        const char* text;
        const char* parsed; // nullptr: refused
    } rows[] = {
        {"C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\WIN.INI"},
        {"c:/windows/win.ini", "C:\\windows\\win.ini"},
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:\\WINDOWS\\..\\..\\..\\etc\\passwd", "C:\\etc\\passwd"}, // ".." stops at the root
        {"C:\\A\\.\\B\\", "C:\\A\\B"},
        {"C:\\A. \\B", "C:\\A\\B"},     // trailing dots and blanks go
        {"WINDOWS\\WIN.INI", nullptr},  // relative
        {"\\\\server\\share", nullptr}, // UNC
        {"1:\\x", nullptr},
        {"C:\\a|b", nullptr},
        {"C:\\a*b", nullptr},
    };
    for (const auto& r : rows) {
        auto p = WinPath::parse(r.text, 1252);
        if (!r.parsed) {
            EXPECT_FALSE(p.has_value()) << r.text;
            continue;
        }
        ASSERT_TRUE(p.has_value()) << r.text;
        EXPECT_EQ(p->toString(), r.parsed) << r.text;
    }
    // A Shift-JIS trail byte 0x5C is not a separator.
    auto p = WinPath::parse("C:\\" + sjis("表示") + "\\x", 932);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->components.size(), 2u);
}

} // namespace
} // namespace winsim
