// The buffer contract of GetPrivateProfileStringA: how much lands in a
// buffer of a given size, how it is terminated, what is returned, and that
// nothing is written past the size given.
#include "ProfileFixture.h"

#include "winsim/api/Profile.h"

#include <cstring>

namespace winsim::testing {
namespace {

using namespace std::string_literals;

class ProfileBuffer : public ProfileFixture {};

TEST_F(ProfileBuffer, CutsAndTerminatesAsWindowsDoes)
{
    // One file covers all three cases. It has a section with three keys, including a 300-character
    // value for the value-cut row, and a second section that is empty.
    put("[s]\r\nname1=val1\r\nname2=val2\r\nlong=" + std::string(300, 'x') + "\r\n[section2]\r\n");
    struct Row {
        const char* why;
        const char* section;
        const char* key;
        DWORD size;
        std::string bytes; // what the buffer holds afterwards, up to the size
        DWORD result;
    } rows[] = {
        {"size 0 writes nothing", "s", "name1", 0, "", 0},
        {"size 1 holds only the NUL", "s", "name1", 1, "\0"s, 0},
        {"cut to size - 1", "s", "name1", 4, "val\0"s, 3},
        {"exact fit", "s", "name1", 5, "val1\0"s, 4},
        {"the default is cut too", "s", "none", 4, "def\0"s, 3},
        {"a 300-byte value in a 256-byte buffer", "s", "long", 256, std::string(255, 'x') + '\0', 255},
        {"key list with room to spare", "s", nullptr, 20, "name1\0name2\0long\0\0"s, 17},
        {"key list one byte short of room to spare counts as cut", "s", nullptr, 18, "name1\0name2\0long\0\0"s, 16},
        {"key list cut inside a name", "s", nullptr, 9, "name1\0n\0\0"s, 7},
        {"key list in 2 bytes", "s", nullptr, 2, "\0\0"s, 0},
        {"key list in 1 byte", "s", nullptr, 1, "\0"s, 0},
        {"empty key list is one NUL", "section2", nullptr, 10, "\0"s, 0},
        {"section list", nullptr, nullptr, 20, "s\0section2\0\0"s, 11},
        {"section list cut", nullptr, nullptr, 8, "s\0sect\0\0"s, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The buffer is prefilled with '#' so that any byte written beyond the expected ones
        // shows. 400 is larger than the biggest size used, which is 256.
        char buffer[400];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(winapi::GetPrivateProfileStringA(row.section, row.key, "default", buffer, row.size, kFile),
                  row.result);
        EXPECT_EQ(visible(std::string(buffer, row.bytes.size())), visible(row.bytes));
        // The byte just after the expected bytes must still be '#'. This is what proves nothing
        // was written past the size.
        EXPECT_EQ(buffer[row.bytes.size()], '#') << "written past what was expected";
    }
}

TEST_F(ProfileBuffer, NullBufferIsHarmless)
{
    put("[s]\r\nk=v\r\n");
    // A null buffer with a nonzero size returns 0, both for a single value and for a key list.
    EXPECT_EQ(winapi::GetPrivateProfileStringA("s", "k", "d", nullptr, 10, kFile), 0u);
    EXPECT_EQ(winapi::GetPrivateProfileStringA("s", nullptr, "d", nullptr, 10, kFile), 0u);
}

TEST(ProfileWithoutMachine, ReadsDefaultsAndRefusesWrites)
{
    // No fixture is used here, and the current machine is set to none. Without a machine, reads
    // return their defaults: "d" gives a length of 1 and 7 stays 7. Writes return FALSE.
    setCurrentMachine(nullptr);
    char buffer[16];
    EXPECT_EQ(winapi::GetPrivateProfileStringA("s", "k", "d", buffer, sizeof buffer, "C:\\A.INI"), 1u);
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(winapi::GetPrivateProfileIntA("s", "k", 7, "C:\\A.INI"), 7u);
    EXPECT_FALSE(winapi::WritePrivateProfileStringA("s", "k", "v", "C:\\A.INI"));
}

} // namespace
} // namespace winsim::testing
