// The information window's six rows on Windows 98 (both languages) and NT.
#include "dialogs/inform.h"
#include "platform/Module_ini.h"
#include "platform/Texts.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"

#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kivora {
namespace {

// Collects the texts of the value labels in Label2 order, so that a test compares every row at
// once.
QStringList values(const inform& window)
{
    QStringList texts;
    for (const QLabel* label : window.Label2)
        texts << label->text();
    return texts;
}

// Gives a size the way the window shows it: whole kilobytes rounded down by integer division,
// followed by "KByte". For example, 1048575 bytes gives 1023KByte. hostPath is relative to drive
// C's folder on the host.
QString kilobytesOf(const winsim::testing::TestMachine& machine, const char* hostPath)
{
    return QString::number(std::filesystem::file_size(machine.drive('C') / hostPath) / 1024) + QStringLiteral("KByte");
}

class InformTest : public ::testing::Test {
protected:
    // The language setting is global, so it is reset after each test to keep a Japanese case from
    // changing later tests.
    void TearDown() override { SetLanguageSetting(0); }
};

// On each new machine, with nothing recorded yet, both dates show "no ent". The INI count expected
// is taken from the same FindFiles call on the Windows directory.
TEST_F(InformTest, RowsOnAFreshMachine)
{
    struct Case {
        const char* os;
        const char* language;
        int setting;
        QString firstName;
        QString version;
    };
    const Case cases[] = {
        {"win98", "ja", 1, QStringLiteral("最終バックアップ"), QStringLiteral("Windows 98 ver 4.10.2222")},
        {"win98", "en", 0, QStringLiteral("Last Back Up"), QStringLiteral("Windows 98 ver 4.10.2222")},
        {"win95", "en", 0, QStringLiteral("Last Back Up"), QStringLiteral("Windows 95 ver 4.00.950")},
        {"nt4", "en", 0, QStringLiteral("Last Back Up"), QStringLiteral("NT4.0 Build 1381 Service Pack 6")},
        {"nt4", "ja", 1, QStringLiteral("最終バックアップ"), QStringLiteral("NT4.0 Build 1381 Service Pack 6")},
    };
    for (const Case& c : cases) {
        winsim::testing::TestMachine machine(c.os, c.language);
        // Each case has its own machine, so the settings file is named again after that machine is
        // built.
        SetCurrentIniFile("C:\\KIVORA\\Kivora.ini");
        SetLanguageSetting(c.setting);
        // Only nt4 uses C:\WINNT and shows stars for the two registry size rows.
        const bool nt = std::string(c.os) == "nt4";
        const int iniFiles = static_cast<int>(
            winapi::FindFiles(nt ? "C:\\WINNT\\*.ini" : "C:\\WINDOWS\\*.ini", winapi::FILE_ATTRIBUTE_SYSTEM).size());
        inform window(nullptr);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("KIVORA")) << c.os;
        EXPECT_EQ(window.Label1[0]->text(), c.firstName) << c.os;
        EXPECT_EQ(window.Command1->text(), QStringLiteral("OK")) << c.os;
        const QStringList expected = {
            QStringLiteral("no ent"),
            QStringLiteral("no ent"),
            // Windows NT keeps no registry files in its Windows directory.
            nt ? QStringLiteral("***") : kilobytesOf(machine, "WINDOWS/USER.DAT"),
            nt ? QStringLiteral("***") : kilobytesOf(machine, "WINDOWS/SYSTEM.DAT"),
            QString::number(iniFiles),
            c.version,
        };
        EXPECT_EQ(values(window), expected) << c.os << " " << c.language;
    }
}

TEST_F(InformTest, RowNamesInJapanese)
{
    winsim::testing::TestMachine machine("win98", "ja");
    SetLanguageSetting(1);
    inform window(nullptr);
    // The six row names come from consecutive text numbers, starting at 470 for row 0.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(window.Label1[row]->text(), LanguageText(470 + row)) << row;
    EXPECT_EQ(window.Label1[1]->text(), QStringLiteral("最終レジストリ  再構築 "));
    EXPECT_EQ(window.Command1->toolTip(), QStringLiteral("OK"));
}

// The two dates appear exactly as written under backup/last and RegFix/do. The two sizes straddle
// one kilobyte: 1048575 / 1024 = 1023 and 1048576 / 1024 = 1024. Of the three INI files added,
// only the system and read-only ones count, hence before + 2.
TEST_F(InformTest, RecordedDatesSizesAndIniFiles)
{
    winsim::testing::TestMachine machine("win98", "en");
    SetCurrentIniFile("C:\\KIVORA\\Kivora.ini");
    WriteIni("backup", "last", "1999/01/01 10:00");
    WriteIni("RegFix", "do", "1999/01/02 11:00");
    const auto windows = machine.drive('C') / "WINDOWS";
    std::filesystem::resize_file(windows / "USER.DAT", 1048575);
    std::filesystem::resize_file(windows / "SYSTEM.DAT", 1048576);
    // The count is taken before the files are added, so the expected value does not depend on how
    // many INI files a new machine has.
    const int before = static_cast<int>(winapi::FindFiles("C:\\WINDOWS\\*.ini", winapi::FILE_ATTRIBUTE_SYSTEM).size());
    // Hidden INI files are not counted; system and read-only ones are.
    const std::pair<const char*, winapi::DWORD> added[] = {
        {"C:\\WINDOWS\\HIDDEN.INI", winapi::FILE_ATTRIBUTE_HIDDEN},
        {"C:\\WINDOWS\\SYS.INI", winapi::FILE_ATTRIBUTE_SYSTEM},
        {"C:\\WINDOWS\\READONLY.INI", winapi::FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& [path, attributes] : added) {
        ASSERT_TRUE(winapi::WriteTextFile(path, "[x]\r\n"));
        ASSERT_TRUE(winapi::SetFileAttributesA(path, attributes));
    }
    inform window(nullptr);
    EXPECT_EQ(values(window).mid(0, 5),
              (QStringList{QStringLiteral("1999/01/01 10:00"), QStringLiteral("1999/01/02 11:00"),
                           QStringLiteral("1023KByte"), QStringLiteral("1024KByte"), QString::number(before + 2)}));
}

// With USER.DAT removed, its size row keeps "***". With the VersionNumber value deleted, the
// version row ends in "err" after the system name.
TEST_F(InformTest, MissingFactsKeepTheirStars)
{
    winsim::testing::TestMachine machine("win98", "en");
    SetCurrentIniFile("C:\\KIVORA\\Kivora.ini");
    std::filesystem::remove(machine.drive('C') / "WINDOWS" / "USER.DAT");
    RegDeleteValue(winapi::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "VersionNumber");
    inform window(nullptr);
    EXPECT_EQ(window.Label2[2]->text(), QStringLiteral("***"));
    EXPECT_EQ(window.Label2[5]->text(), QStringLiteral("Windows 98 ver err"));
}

} // namespace
} // namespace kivora
