// StartupToggle: the Run entry named after the executable, switched by
// plain, case-sensitive substring tests.
#include "platform/AppInfo.h"
#include "platform/Module_ini.h"
#include "platform/SetStartup.h"
#include "winsim/TestMachine.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

TEST(SetStartup, ToggleCases)
{
    winsim::testing::TestMachine machine;
    const std::string name = AppExeName();
    // The entry StartupToggle writes is the install folder, the executable name and a blank, with
    // the switches following directly.
    const std::string ours = AppPath() + "\\" + name + " ";
    ASSERT_EQ(ours, "C:\\KIVORA\\Kivora ");

    struct Case {
        const char* what;
        std::optional<std::string> before; // nullopt: no entry
        const char* switches;
        bool answer;
        std::optional<std::string> after; // nullopt: no entry
    };
    // The checks are plain substring tests: "/auto" is found inside "/auto /close", so that entry
    // is deleted, but "/auto /close" is not inside "/auto", so that entry is rewritten. Any entry
    // that lacks the switches is overwritten.
    const Case cases[] = {
        {"no entry is written", std::nullopt, "/auto", true, ours + "/auto"},
        {"the same switches delete it", ours + "/auto", "/auto", false, std::nullopt},
        {"other switches rewrite it", ours + "/nop", "/auto", true, ours + "/auto"},
        {"/auto is found inside /auto /close", ours + "/auto /close", "/auto", false, std::nullopt},
        {"/auto /close is not found in /auto", ours + "/auto", "/auto /close", true, ours + "/auto /close"},
        {"another program's data is overwritten", std::string("C:\\OTHER\\TOOL.EXE /auto"), "/auto", true,
         ours + "/auto"},
        {"the name in other letter case does not count", std::string("C:\\KIVORA\\KIVORA /auto"), "/auto", true,
         ours + "/auto"},
    };
    // All rows share one machine, so each row first sets the entry to its before state.
    for (const Case& c : cases) {
        if (c.before)
            RegSetString(winapi::HKEY_CURRENT_USER, kRunKey, name, *c.before);
        else
            RegDeleteValue(winapi::HKEY_CURRENT_USER, kRunKey, name);

        // true means an entry was written, false that it was deleted.
        EXPECT_EQ(StartupToggle(c.switches), c.answer) << c.what;
        // RegGetString answers "err" for an absent entry, and RegGetType answers "1" for a string
        // and "0" for no value.
        EXPECT_EQ(RegGetString(winapi::HKEY_CURRENT_USER, kRunKey, name), c.after.value_or("err")) << c.what;
        EXPECT_EQ(RegGetType(winapi::HKEY_CURRENT_USER, kRunKey, name), c.after ? "1" : "0") << c.what;
    }
}

// Runs on each system: the first toggle writes the entry, and the second finds the same switches
// and deletes it.
TEST(SetStartup, TogglingTwiceLeavesNoEntry)
{
    for (const char* os : {"win98", "nt4"}) {
        winsim::testing::TestMachine machine(os);
        EXPECT_TRUE(StartupToggle("/nop")) << os;
        EXPECT_FALSE(StartupToggle("/nop")) << os;
        EXPECT_EQ(RegGetString(winapi::HKEY_CURRENT_USER, kRunKey, AppExeName()), "err") << os;
    }
}

} // namespace
} // namespace kivora
