// LdCheck and SvCheck: the main window's choices in the settings file.
#include "app/core/MainWindowFixture.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>

namespace kivora {
namespace {

using SettingsTest = testing::MainWindowFixture;

TEST_F(SettingsTest, FirstRunWithoutSettingsFile)
{
    kivoraMain& w = load();
    // All four Fselect boxes and the four option boxes start unchecked.
    for (QCheckBox* box :
         {w.Fselect[0], w.Fselect[1], w.Fselect[2], w.Fselect[3], w.LHAoption, w.AutoClose, w.showmessege, w.Autorun})
        EXPECT_EQ(box->checkState(), Qt::Unchecked) << box->objectName().toStdString();
    EXPECT_EQ(w.Slider1->value(), 5);
    EXPECT_EQ(w.Slider2->value(), 5);
    EXPECT_EQ(w.keep->text(), QStringLiteral("5"));
    EXPECT_EQ(w.bkwait->text(), QStringLiteral("5"));
    // Setting 1 goes with the Japanese button text checked below.
    EXPECT_EQ(LanguageSetting(), 1);
    EXPECT_EQ(w.cmndBK->text(), QStringLiteral("バックアップ"));
    EXPECT_EQ(w.bkfol->text(), QStringLiteral("C:\\KIVORA"));
    // Centred in the design ("Detail") size on the 1024 × 768 screen.
    EXPECT_EQ(w.size(), TwipsSize(9060, 3130));
    EXPECT_EQ(w.pos(), QPoint((1024 - w.width()) / 2, (768 - w.height()) / 2));
    EXPECT_FALSE(w.Frame3->isEnabled()); // backup wait follows Autorun
    // Nothing is written before the program ends.
    EXPECT_EQ(settingsText(), "");
}

// A first start speaks the language the machine can show: an English
// machine's code page holds no Japanese, which would come out as "?".
TEST_F(SettingsTest, FirstRunTakesTheLanguageTheMachineCanHold)
{
    struct Row {
        const char* machineLanguage;
        int setting;
        QString backUp;
    } rows[] = {
        {"ja", 1, QStringLiteral("バックアップ")},
        {"en", 0, QStringLiteral("BackUp")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.machineLanguage);
        window_.reset();
        machine_.reset();
        machine("win98", row.machineLanguage);
        kivoraMain& w = load();
        // The load must end in Show, not another outcome, before its texts mean anything.
        ASSERT_EQ(outcome_, kivoraMain::LoadOutcome::Show);
        EXPECT_EQ(LanguageSetting(), row.setting);
        EXPECT_EQ(w.cmndBK->text(), row.backUp);
        // Closing writes the settings, so the stored language can only be read after it.
        closeWindow();
        EXPECT_EQ(setting("auto", "languege"), std::to_string(row.setting));
    }
}

TEST_F(SettingsTest, FreshFileHasItsSectionsInWritingOrder)
{
    load();
    closeWindow();
    const std::string text = settingsText();
    // Each section has to be found at or after the one before, which holds the file to the order
    // [option], [lha], [path], [auto], [kivoraMain].
    std::size_t last = 0;
    for (const char* section : {"[option]", "[lha]", "[path]", "[auto]", "[kivoraMain]"}) {
        const std::size_t at = text.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GE(at, last) << section;
        last = at;
    }
    // The four option keys come as one block in the order 0 to 3, each 0, with CRLF line ends.
    EXPECT_NE(text.find("[option]\r\n0=0\r\n1=0\r\n2=0\r\n3=0\r\n"), std::string::npos) << text;
    // On Windows 9x the disabled, checked Check2 is written all the same.
    EXPECT_EQ(setting("auto", "check2"), "1");
    // The slider shows 5 but stores 4: the stored value is one below the shown one, as in
    // EveryKeyRoundTrips where 11 shows 12 and 29 shows 30.
    EXPECT_EQ(setting("auto", "slider1"), "4");
    EXPECT_EQ(setting("auto", "languege"), "1");
}

// Every key of the main window survives a restart of the program.
TEST_F(SettingsTest, EveryKeyRoundTrips)
{
    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    // tab 3 shows index 2, one below like the sliders are one above. Left 2250 and Top 1500 come
    // out as pos (150, 100), which is 15 to the pixel.
    const Key keys[] = {
        {"option", "0", "1"},         {"option", "1", "0"},          {"option", "2", "1"},
        {"option", "3", "1"},         {"lha", "enable", "1"},        {"path", "path", "C:\\WINDOWS"},
        {"auto", "slider1", "11"},    {"auto", "slider2", "29"},     {"auto", "autoclose", "1"},
        {"auto", "showmessege", "1"}, {"auto", "autorun", "1"},      {"auto", "tab", "3"},
        {"auto", "languege", "0"},    {"kivoraMain", "Top", "1500"}, {"kivoraMain", "Left", "2250"},
    };
    for (const auto& k : keys)
        setSetting(k.section, k.key, k.value);
    kivoraMain& w = load();
    EXPECT_TRUE(w.Fselect[0]->isChecked());
    EXPECT_FALSE(w.Fselect[1]->isChecked());
    EXPECT_TRUE(w.Fselect[3]->isChecked());
    EXPECT_TRUE(w.LHAoption->isChecked());
    EXPECT_EQ(w.bkfol->text(), QStringLiteral("C:\\WINDOWS"));
    EXPECT_EQ(w.Slider1->value(), 12);
    EXPECT_EQ(w.Slider2->value(), 30);
    EXPECT_EQ(w.TabStrip1->currentIndex(), 2);
    EXPECT_EQ(LanguageSetting(), 0);
    EXPECT_EQ(w.cmndBK->text(), QStringLiteral("BackUp"));
    EXPECT_TRUE(w.Frame3->isEnabled());
    EXPECT_EQ(w.pos(), QPoint(150, 100));
    // The autorun key would otherwise start a backup from this timer.
    w.autotimer.stop(); // Autorun: no backup run in this test
    closeWindow();
    for (const auto& k : keys)
        EXPECT_EQ(setting(k.section, k.key), k.value) << k.section << "/" << k.key;
    // Width is not among the keys set, yet 9060, the design width, is written.
    EXPECT_EQ(setting("kivoraMain", "Width"), "9060");
}

// A stored number that a control does not take leaves the control as it was.
TEST_F(SettingsTest, StoredValuesTakenOrRefused)
{
    struct Case {
        const char* key;
        const char* stored;
        int slider1;
        int tabIndex;
    };
    // slider1 n shows n+1 inside the range, so 0 gives 1 and 29 gives 30. 40 and -5 are refused
    // and leave 5. " 7x" gives 8, so a leading number is read. "abc" gives 1, as 0 would. For tab,
    // 4 gives index 3, while 0, 9 and text leave index 0.
    const Case cases[] = {
        {"slider1", "0", 1, 0},   {"slider1", "29", 30, 0},   {"slider1", "40", 5, 0}, {"slider1", "-5", 5, 0},
        {"slider1", " 7x", 8, 0}, {"slider1", "abc", 1, 0},   {"tab", "0", 5, 0},      {"tab", "9", 5, 0},
        {"tab", "4", 5, 3},       {"tab", "no number", 5, 0},
    };
    for (const auto& c : cases) {
        machine_.reset();
        setSetting("auto", c.key, c.stored);
        kivoraMain& w = load();
        EXPECT_EQ(w.Slider1->value(), c.slider1) << c.key << "=" << c.stored;
        EXPECT_EQ(w.TabStrip1->currentIndex(), c.tabIndex) << c.key << "=" << c.stored;
        window_.reset();
    }
}

TEST_F(SettingsTest, CheckBoxValuesTakenOrRefused)
{
    setSetting("option", "0", "3");          // refused: the box keeps its design state (checked)
    setSetting("option", "2", "2");          // greyed
    setSetting("lha", "enable", "1.5");      // rounds to 2: greyed
    setSetting("auto", "showmessege", "-1"); // refused: design state (checked)
    kivoraMain& w = load();
    EXPECT_EQ(w.Fselect[0]->checkState(), Qt::Checked);
    EXPECT_EQ(w.Fselect[2]->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.LHAoption->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.showmessege->checkState(), Qt::Checked);
    closeWindow();
    // A greyed box is written back as 2.
    EXPECT_EQ(setting("option", "2"), "2");
}

TEST_F(SettingsTest, MissingBackupRootFallsBackToTheProgramFolder)
{
    // C:\GONE does not exist. The field shows the program folder at once, but the file keeps the
    // old path until closeWindow writes it.
    setSetting("path", "path", "C:\\GONE");
    kivoraMain& w = load();
    EXPECT_EQ(w.bkfol->text(), QStringLiteral("C:\\KIVORA"));
    EXPECT_EQ(setting("path", "path"), "C:\\GONE"); // until the program ends
    closeWindow();
    EXPECT_EQ(setting("path", "path"), "C:\\KIVORA");
}

TEST_F(SettingsTest, AllIniTickedInTheFileAlsoTicksWinSysIni)
{
    // Box 1 ticked with box 0 unticked in the file: after the load, box 0 is ticked as well.
    setSetting("option", "0", "0");
    setSetting("option", "1", "1");
    kivoraMain& w = load();
    EXPECT_TRUE(w.Fselect[0]->isChecked());
    EXPECT_TRUE(w.Fselect[1]->isChecked());
}

TEST_F(SettingsTest, RepairFilesBoxIsReadOnWindowsNtOnly)
{
    struct Case {
        const char* os;
        bool enabled;
        Qt::CheckState state;
    };
    // On win98 the box is disabled and stays checked whatever the file holds. On nt4 it takes the
    // stored 0.
    for (const Case& c : {Case{"win98", false, Qt::Checked}, Case{"nt4", true, Qt::Unchecked}}) {
        machine_.reset();
        machine(c.os, "en");
        setSetting("auto", "check2", "0");
        kivoraMain& w = load();
        EXPECT_EQ(w.Check2->isEnabled(), c.enabled) << c.os;
        EXPECT_EQ(w.Check2->checkState(), c.state) << c.os;
        window_.reset();
    }
}

TEST_F(SettingsTest, OtherPartsKeysSurviveTheSave)
{
    // Keys in sections the main window does not write must still be there after its save.
    setSetting("RegFix", "do", "2024/01/02 03:04:05");
    setSetting("prvfiles", "count", "0");
    load();
    closeWindow();
    EXPECT_EQ(setting("RegFix", "do"), "2024/01/02 03:04:05");
    EXPECT_EQ(setting("prvfiles", "count"), "0");
}

} // namespace
} // namespace kivora
