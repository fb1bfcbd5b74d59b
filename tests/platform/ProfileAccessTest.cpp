// ReadIni / WriteIni on the current INI file.
#include "platform/AppInfo.h"
#include "platform/Module_ini.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

const std::string kTestIni = "C:\\KIVORA\\TEST.INI";

class ProfileAccessTest : public ::testing::Test {
protected:
    // Each test gets its own machine, with ReadIni and WriteIni pointed at TEST.INI. TearDown
    // clears the current file.
    void SetUp() override { SetCurrentIniFile(kTestIni); }
    void TearDown() override { SetCurrentIniFile(""); }

    winsim::testing::TestMachine machine_;
};

TEST_F(ProfileAccessTest, ReadIniResults)
{
    // "long" holds 300 characters and "exact" holds 255, to test where reads are cut off.
    ASSERT_TRUE(winapi::WriteTextFile(kTestIni, "[Main]\r\n"
                                                "empty=\r\n"
                                                "value=abc\r\n"
                                                "long=" +
                                                    std::string(300, 'x') +
                                                    "\r\n"
                                                    "exact=" +
                                                    std::string(255, 'z') +
                                                    "\r\n"
                                                    "[Other]\r\n"
                                                    "value=other\r\n"));
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"Main", "value", "abc"},
        {"MAIN", "VALUE", "abc"}, // names without regard to case
        {"Other", "value", "other"},
        {"Main", "empty", ""}, // present but empty is not "no ent"
        {"Main", "absent", "no ent"},
        {"Absent", "value", "no ent"},
        {"Main", "long", std::string(255, 'x')}, // the read buffer holds 255 bytes and the NUL
        {"Main", "exact", std::string(255, 'z')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIni(c.section, c.key), c.expected) << c.section << "/" << c.key;

    // A file that does not exist reads like a missing key and gives "no ent".
    SetCurrentIniFile("C:\\KIVORA\\NOSUCH.INI");
    EXPECT_EQ(ReadIni("Main", "value"), "no ent");
}

TEST_F(ProfileAccessTest, WriteIniCreatesFileSectionAndKey)
{
    // The file does not exist yet, so the first write creates it. New sections go at the end of
    // the file.
    WriteIni("Main", "first", "1");
    WriteIni("Second", "k", "v");
    WriteIni("main", "added", "2");   // joins [Main] at its end
    WriteIni("Main", "FIRST", "one"); // replaced where it stands
    EXPECT_EQ(winapi::ReadTextFile(kTestIni).value_or("missing"), "[Main]\r\n"
                                                                  "first=one\r\n"
                                                                  "added=2\r\n"
                                                                  "[Second]\r\n"
                                                                  "k=v\r\n");
    EXPECT_EQ(ReadIni("MAIN", "first"), "one");
}

TEST_F(ProfileAccessTest, AnotherCurrentFileLeavesTheSettingsFileAlone)
{
    // The settings file is the program's path plus its executable name with ".ini" added.
    const std::string settings = AppPath() + "\\" + AppExeName() + ".ini";
    SetCurrentIniFile(settings);
    WriteIni("kivoraMain", "languege", "1");
    const auto before = winapi::ReadTextFile(settings);
    ASSERT_TRUE(before);

    // The current file is saved and restored, so the writes in between go only to SYSTEM.INI.
    const std::string kept = CurrentIniFile();
    SetCurrentIniFile("C:\\WINDOWS\\SYSTEM.INI");
    WriteIni("vcache", "MaxFileCache", "8192");
    EXPECT_EQ(ReadIni("vcache", "MaxFileCache"), "8192");
    // The settings key is looked up in SYSTEM.INI, where it does not exist.
    EXPECT_EQ(ReadIni("kivoraMain", "languege"), "no ent");
    SetCurrentIniFile(kept);

    // The settings file must read exactly as it did before the switch.
    EXPECT_EQ(winapi::ReadTextFile(settings), before);
    EXPECT_EQ(ReadIni("kivoraMain", "languege"), "1");
}

} // namespace
} // namespace kivora
