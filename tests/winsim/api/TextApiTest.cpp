// Code-page conversions of the Windows surface, one row per case: the
// result, what the buffer holds, and the last error (0xdeadbeef: untouched).
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"
#include "winsim/api/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace winsim {
namespace {

using namespace winapi;
using testing::TestMachine;

// The last error is set to this before each call, so a row expecting it shows that the call left
// the last error untouched.
constexpr DWORD kUntouched = 0xdeadbeef;

TEST(MultiByteToWideChar, SizesBuffersAndCodePages)
{
    TestMachine machine("win98", "ja"); // CP_ACP is 932
    // With a count of -1, the terminating NUL is converted and counted: 3 instead of 2. Room 0
    // only measures. Room 1 cannot hold 2 WCHARs, so the call fails without a partial result. A
    // byte count of 0 is refused.
    struct Row {
        UINT codePage;
        std::string bytes;
        int cbMultiByte; // -1: NUL-terminated
        int cchWideChar;
        int result;
        std::u16string wide; // the buffer's first `result` WCHARs
        DWORD lastError;
    } rows[] = {
        {CP_ACP, "A\x95\x5C", 3, 10, 2, u"A表", kUntouched}, // 表's second byte is '\'
        {932, "A\x95\x5C", -1, 10, 3, std::u16string(u"A表\0", 3), kUntouched},
        {932, "A\x95\x5C", 3, 0, 2, u"", kUntouched},    // the size needed only
        {932, "A\x95\x5C", 3, 2, 2, u"A表", kUntouched}, // exactly fits
        {932, "A\x95\x5C", 3, 1, 0, u"", ERROR_INSUFFICIENT_BUFFER},
        {1252, "caf\xE9", 4, 10, 4, u"café", kUntouched},
        {932, "caf\xE9", 4, 10, 4, u"caf?", kUntouched}, // 0xE9 is a lead byte with no trail byte: '?'
        {932, "x", 0, 10, 0, u"", ERROR_INVALID_PARAMETER},
        {437, "x", 1, 10, 0, u"", ERROR_INVALID_PARAMETER}, // a code page the machine does not have
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes + " in " + std::to_string(row.codePage) + ", room " + std::to_string(row.cchWideChar));
        // The buffer is filled with '#', and only its first result WCHARs are compared.
        std::u16string buffer(16, u'#');
        SetLastError(kUntouched);
        const int result =
            MultiByteToWideChar(row.codePage, 0, row.bytes.c_str(), row.cbMultiByte, buffer.data(), row.cchWideChar);
        EXPECT_EQ(result, row.result);
        // With no room given the call writes nothing, so the buffer is not checked.
        if (row.cchWideChar > 0) {
            EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(result)),
                      row.wide.substr(0, static_cast<std::size_t>(result)));
        }
        EXPECT_EQ(GetLastError(), row.lastError);
    }
}

TEST(WideCharToMultiByte, SizesBuffersAndMissingCharacters)
{
    TestMachine machine("win98", "en"); // CP_ACP is 1252
    // In 932, 表 takes two bytes, so 2 WCHARs become 3 bytes, and 4 with the NUL when the count is
    // -1. Room 2 fails rather than cutting the character. A lone surrogate has no character, so it
    // becomes '?'.
    struct Row {
        UINT codePage;
        std::u16string wide;
        int cchWideChar;
        int cbMultiByte;
        int result;
        std::string bytes;
        BOOL usedDefault;
        DWORD lastError;
    } rows[] = {
        {CP_ACP, u"café", 4, 10, 4, "caf\xE9", 0, kUntouched},
        {932, u"A表", 2, 10, 3, "A\x95\x5C", 0, kUntouched},
        {932, u"A表", -1, 10, 4, std::string("A\x95\x5C\0", 4), 0, kUntouched},
        {932, u"A表", 2, 0, 3, "", 0, kUntouched},
        {932, u"A表", 2, 3, 3, "A\x95\x5C", 0, kUntouched},
        {932, u"A表", 2, 2, 0, "", 0, ERROR_INSUFFICIENT_BUFFER},
        {1252, u"A表?", 3, 10, 3, "A??", 1, kUntouched}, // one '?' for the one missing character
        {932, u"é", 1, 10, 1, "?", 1, kUntouched},
        {1252, std::u16string(1, char16_t(0xD800)), 1, 10, 1, "?", 1, kUntouched}, // a lone surrogate
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.codePage) + ", room " + std::to_string(row.cbMultiByte) + ", " +
                     std::to_string(row.wide.size()) + " WCHARs");
        std::string buffer(16, '#');
        // Starting at 7 exposes a call that never writes the flag. It is checked only when the
        // call succeeded.
        BOOL usedDefault = 7;
        SetLastError(kUntouched);
        const int result = WideCharToMultiByte(row.codePage, 0, row.wide.c_str(), row.cchWideChar, buffer.data(),
                                               row.cbMultiByte, nullptr, &usedDefault);
        EXPECT_EQ(result, row.result);
        if (row.cbMultiByte > 0) {
            EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(result)),
                      row.bytes.substr(0, static_cast<std::size_t>(result)));
        }
        if (result > 0) {
            EXPECT_EQ(usedDefault, row.usedDefault);
        }
        EXPECT_EQ(GetLastError(), row.lastError);
    }
    char buffer[8];
    // A caller's own default character is refused with ERROR_INVALID_PARAMETER, even when nothing
    // is missing.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"x", 1, buffer, sizeof buffer, "*", nullptr), 0)
        << "only the machine's '?' can stand in for a missing character";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(IsDBCSLeadByteEx, ShiftJisLeadBytesOnly)
{
    TestMachine machine("win98", "ja");
    // In 932, lead bytes run from 0x81 to 0x9F and from 0xE0 to 0xFC; 0x80, 0xA0, the half-width
    // katakana and 0x5C are not lead bytes. CP_ACP follows this Japanese machine's 932, and 1252
    // has no lead bytes.
    struct Row {
        UINT codePage;
        BYTE byte;
        BOOL lead;
    } rows[] = {
        {932, 0x81, 1}, {932, 0x9F, 1},    {932, 0xE0, 1},  {932, 0xFC, 1},
        {932, 0x80, 0}, {932, 0xA0, 0},    {932, 0xB1, 0}, // a half-width katakana stands alone
        {932, 0x5C, 0}, {CP_ACP, 0x95, 1}, {1252, 0x95, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsDBCSLeadByteEx(row.codePage, row.byte), row.lead) << row.codePage << " " << int(row.byte);
}

} // namespace
} // namespace winsim
