// GetPrivateProfileIntA, as Windows 95/98 read numbers.
#include "ProfileFixture.h"

#include "winsim/api/Profile.h"

namespace winsim::testing {
namespace {

// Uses the fixture's default win98 machine, so the rows follow that machine's rules for reading
// numbers.
class ProfileInt : public ProfileFixture {};

TEST_F(ProfileInt, ReadsLeadingDecimalDigits)
{
    // `expected` is a UINT, so negative results come back as their 32-bit pattern: -1 is
    // 4294967295. The value wraps modulo 2^32: 4294967297 = 2^32+1 gives 1, and -(2^32+1) gives
    // 2^32-1 = 4294967295.
    struct Row {
        const char* why;
        const char* line; // the entry's line in [s], or nullptr for none
        const char* section;
        const char* key;
        INT fallback;
        UINT expected;
    } rows[] = {
        {"number", "k=42", "s", "k", 5, 42},
        {"names ignore case", "K=42", "S", "k", 5, 42},
        {"missing key gives the default", nullptr, "s", "k", 5, 5},
        {"negative default comes back as its bits", nullptr, "s", "k", -1, 4294967295u},
        {"empty value gives the default", "k=", "s", "k", 5, 5},
        {"no digits give 0", "k=abc", "s", "k", 5, 0},
        {"digits up to the first other character", "k=42A94967297", "s", "k", 5, 42},
        {"minus sign", "k=-1", "s", "k", 5, 4294967295u},
        {"plus sign is not a number on 95/98", "k=+1", "s", "k", 5, 0},
        {"hexadecimal is not read", "k=0x1A", "s", "k", 5, 0},
        {"leading zeros", "k=007", "s", "k", 5, 7},
        {"blanks around the value", "k=   12  ", "s", "k", 5, 12},
        {"quotes are removed first", "k=\"12\"", "s", "k", 5, 12},
        {"wraps around past 32 bits", "k=4294967297", "s", "k", 5, 1},
        {"wraps around below", "k=-4294967297", "s", "k", 5, 4294967295u},
        {"NULL section gives 0 on 95/98", "k=42", nullptr, "k", 5, 0},
        {"NULL key gives 0 on 95/98", "k=42", "s", nullptr, 5, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // Each row writes a fresh file. A row with no line still writes the "[s]" header, so only
        // the key is missing and the section is not.
        put(row.line ? "[s]\r\n" + std::string(row.line) + "\r\n" : "[s]\r\n");
        EXPECT_EQ(winapi::GetPrivateProfileIntA(row.section, row.key, row.fallback, kFile), row.expected);
    }
}

} // namespace
} // namespace winsim::testing
