// Section and key names in the machine's code page: double-byte characters
// on Japanese machines, accented letters on Western ones.
#include "ProfileFixture.h"

#include "winsim/api/Profile.h"

namespace winsim::testing {
namespace {

class ProfileNamesJapanese : public ProfileFixture {};

// Shift-JIS names whose trail byte is an ASCII character with a meaning:
// a backslash, a ']' or a lower-case letter. Each pair of names differs only
// in what a byte-wise upper-casing would change.
TEST_F(ProfileNamesJapanese, DoubleByteNamesMatchOnlyThemselves)
{
    const std::string hyou = local("表"); // 95 5C: trail byte '\'
    const std::string zo = local("ゾ");   // 83 5D: trail byte ']'
    const std::string da = local("ダ");   // 83 5F
    const std::string lower = "\x83\x61"; // a katakana whose trail byte is 'a'
    const std::string upper = "\x83\x41"; // ...and the one whose trail byte is 'A'
    ASSERT_EQ(hyou, "\x95\x5C");
    ASSERT_EQ(zo, "\x83\x5D");
    put("[" + zo + "]\r\n" + hyou + "=1\r\n" + lower + "=2\r\n[" + lower + "x]\r\nk=3\r\n[" + da + "]\r\nk=4\r\n");

    struct Row {
        std::string section, key;
        const char* expected;
    } rows[] = {
        {zo, hyou, "1"},         {zo, lower, "2"},
        {zo, upper, "d"},        // must not match the 'a'-trail name
        {lower + "X", "K", "3"}, // ASCII after a double-byte character still ignores case
        {upper + "x", "k", "d"}, {da, "k", "4"},
        {"\x83", "k", "d"}, // a ']'-trail header is not cut after its lead byte
    };
    for (const auto& row : rows) {
        char buffer[16];
        winapi::GetPrivateProfileStringA(row.section.c_str(), row.key.c_str(), "d", buffer, sizeof buffer, kFile);
        EXPECT_STREQ(buffer, row.expected) << visible(row.section) << "/" << visible(row.key);
    }
}

TEST_F(ProfileNamesJapanese, DoubleByteNamesAreWrittenAndFound)
{
    const std::string file = "C:\\" + local("表示設定") + ".INI";
    const std::string section = local("ソフト"); // 83 5C ...: trail byte '\'
    const std::string key = local("表示");
    ASSERT_TRUE(winapi::WritePrivateProfileStringA(section.c_str(), key.c_str(), local("はい").c_str(), file.c_str()));
    ASSERT_TRUE(winapi::WritePrivateProfileStringA(section.c_str(), "a", "1", file.c_str()));
    char buffer[16];
    winapi::GetPrivateProfileStringA(section.c_str(), key.c_str(), "d", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(std::string(buffer), local("はい"));
    EXPECT_EQ(machine_->files().readFile(file), "[" + section + "]\r\n" + key + "=" + local("はい") + "\r\na=1\r\n");
}

class ProfileNamesWestern : public ProfileFixture {
protected:
    ProfileNamesWestern() : ProfileFixture("en") {}
};

TEST_F(ProfileNamesWestern, AccentedLettersIgnoreCase)
{
    put(local("[Café]\r\nÉté=1\r\n"));
    char buffer[16];
    winapi::GetPrivateProfileStringA(local("CAFÉ").c_str(), local("été").c_str(), "d", buffer, sizeof buffer, kFile);
    EXPECT_STREQ(buffer, "1");
    winapi::GetPrivateProfileStringA(local("CAFE").c_str(), local("ete").c_str(), "d", buffer, sizeof buffer, kFile);
    EXPECT_STREQ(buffer, "d");
}

} // namespace
} // namespace winsim::testing
