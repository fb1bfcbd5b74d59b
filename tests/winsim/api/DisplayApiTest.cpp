// The screen's system colours and parameters: the live colours are the
// session's, kept by the machine apart from the registry, and `winsim
// status` shows them.
#include "winsim/TestMachine.h"
#include "winsim/api/Display.h"
#include "winsim/api/Files.h"
#include "winsim/cli/Commands.h"
#include "winsim/machine/SystemColours.h"
#include "winsim/registry/Registry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace winapi {
namespace {

using winsim::testing::TestMachine;

// The user's colours are stored under this key as text such as "128 128 128". The tests write them
// as REG_SZ data that carries its own terminating NUL.
constexpr const char* kColours = "HKEY_CURRENT_USER\\Control Panel\\Colors";

// Reads one colour value and cuts its data at the first NUL, so the stored terminator does not end
// up in the compared string. A value whose data is empty gives an empty string.
std::string registryColour(winsim::Machine& m, const char* name)
{
    winsim::RegValue value;
    m.registry().queryValue(kColours, name, &value);
    return value.data.substr(0, value.data.find('\0'));
}

// Runs the tool's status command in this process on the machine's folder and keeps only its
// standard output. The exit status and error text are dropped.
std::string status(winsim::Machine& m)
{
    std::ostringstream out, err;
    winsim::cli::run({"--machine", m.folder().string(), "status"}, out, err);
    return out.str();
}

// Each row makes a new machine of that OS, so GetSysColor reads the colours the machine starts
// with. An element that machine's Windows lacks gives 0, as do the unused numbers 25 and 29 and
// -1.
TEST(SystemColours, ANewMachineShowsItsRegistryColoursAndOnlyTheElementsItsWindowsHas)
{
    struct Row {
        const char* os;
        int element;
        COLORREF expected;
    } rows[] = {
        {"win98", COLOR_BACKGROUND, RGB(0, 128, 128)},
        {"win98", COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
        {"win98", COLOR_GRADIENTACTIVECAPTION, RGB(16, 132, 208)},
        {"win98", 25, 0}, // no element has this number
        {"win98", 29, 0},
        {"win98", -1, 0},
        {"win95", COLOR_GRADIENTACTIVECAPTION, 0}, // Windows 98 brought the gradient titles
        {"nt4", COLOR_HOTLIGHT, 0},
        {"nt4", COLOR_ACTIVECAPTION, RGB(0, 0, 128)}, // not in the user's registry: Windows' standard
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.os) + " element " + std::to_string(row.element));
        // Making the TestMachine makes it the current machine, and GetSysColor, which takes no
        // machine, relies on that to answer for this row.
        TestMachine m(row.os, "en");
        EXPECT_EQ(GetSysColor(row.element), row.expected);
    }
}

TEST(SystemColours, SetSysColorsChangesTheSessionNotTheRegistryAndEveryProcessSeesIt)
{
    TestMachine m("win98", "en");
    // Element 25 sits between two real elements. The call still succeeds, and the background after
    // it is set.
    const INT elements[] = {COLOR_INACTIVECAPTION, 25, COLOR_BACKGROUND};
    // Only the low three bytes are kept: 0xFF405060 reads back as 0x405060.
    const COLORREF colours[] = {RGB(10, 20, 30), RGB(1, 1, 1), 0xFF405060}; // the top byte is not a colour
    ASSERT_TRUE(SetSysColors(3, elements, colours));

    EXPECT_EQ(GetSysColor(COLOR_INACTIVECAPTION), RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x405060u);
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128)); // its neighbour is left alone
    // The registry keeps the starting value, which is the same 128 128 128 that a new machine's
    // GetSysColor gives.
    EXPECT_EQ(registryColour(*m, "InactiveTitle"), "128 128 128");

    // Another process of the machine, and the machine tool, see the same colours.
    auto other = m.reopen();
    // A second Machine opened on the same folder reads the changed colour, so the session colours
    // reach other processes through the machine's folder.
    EXPECT_EQ(winsim::SystemColours(*other).get(COLOR_INACTIVECAPTION), RGB(10, 20, 30));
    const std::string shown = status(*m);
    EXPECT_NE(shown.find("  InactiveTitle (3) 10 20 30\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("  ActiveTitle (2) 0 0 128\n"), std::string::npos) << shown;
    // The log shows Background as 96 80 64 because 0x405060 as a COLORREF has red 0x60 (96), green
    // 0x50 (80) and blue 0x40 (64).
    EXPECT_NE(shown.find("SetSysColors InactiveTitle=10 20 30 Background=96 80 64; WM_SYSCOLORCHANGE sent"),
              std::string::npos)
        << shown;
}

TEST(SystemColours, TheRegistryIsReadWhenWindowsStartsNotWhileItRuns)
{
    TestMachine m("win98", "en");
    m->registry().setValue(kColours, "Background", REG_SZ, std::string("1 2 3") + '\0');
    // Writing the registry alone leaves the colour in use unchanged. forget drops the session
    // colours, and only then does the next read take the registry's value.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(0, 128, 128));
    winsim::SystemColours::forget(*m);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(1, 2, 3));
    // A value Windows cannot read as a colour gives the standard one.
    for (const char* unreadable : {"1 2", "", "1 2 256", "a b c"}) {
        SCOPED_TRACE(unreadable);
        m->registry().setValue(kColours, "Background", REG_SZ, std::string(unreadable) + '\0');
        winsim::SystemColours::forget(*m);
        EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(0, 128, 128));
    }
}

TEST(SystemColours, ARestartTakesTheColoursFromTheRegistryAgain)
{
    TestMachine m("win98", "en");
    const INT element = COLOR_INACTIVECAPTION;
    const COLORREF colour = RGB(10, 20, 30);
    ASSERT_TRUE(SetSysColors(1, &element, &colour));
    m->registry().setValue(kColours, "Background", REG_SZ, std::string("1 2 3") + '\0');
    std::ostringstream out, err;
    ASSERT_EQ(winsim::cli::run({"--machine", m.folder().string(), "boot"}, out, err), 0) << err.str();
    winsim::setCurrentMachine(&*m); // the tool's run made its own machine the current one
    // After the boot, the session change is gone and both colours come from the registry,
    // including the value written after SetSysColors.
    EXPECT_EQ(GetSysColor(COLOR_INACTIVECAPTION), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(1, 2, 3));
}

TEST(SystemColours, ChangesFromTwoProcessesAtOnceAreBothKept)
{
    TestMachine m("win98", "en");
    auto other = m.reopen();
    // Each thread uses its own Machine on the same folder and sets a different element 40 times.
    // Both final values, from i = 39, must survive, so neither writer may overwrite the other's
    // element.
    std::thread second([&] {
        for (int i = 0; i < 40; ++i)
            winsim::SystemColours(*other).set({{COLOR_MENU, RGB(i, 0, 0)}});
    });
    for (int i = 0; i < 40; ++i)
        winsim::SystemColours(*m).set({{COLOR_WINDOW, RGB(0, i, 0)}});
    second.join();
    EXPECT_EQ(GetSysColor(COLOR_MENU), RGB(39, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(0, 39, 0));
}

TEST(SystemColours, BadArgumentsChangeNothing)
{
    TestMachine m("win98", "en");
    const INT element = COLOR_BACKGROUND;
    const COLORREF colour = RGB(1, 2, 3);
    // A negative count and null arrays fail. A count of 0 succeeds even with null arrays and
    // changes nothing.
    EXPECT_FALSE(SetSysColors(-1, &element, &colour));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SetSysColors(1, nullptr, &colour));
    EXPECT_FALSE(SetSysColors(1, &element, nullptr));
    EXPECT_TRUE(SetSysColors(0, nullptr, nullptr));
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), RGB(0, 128, 128));
}

TEST(SystemParameters, TheDesktopPatternIsReloadedAndTheChangeAnnounced)
{
    TestMachine m("win98", "en");
    DWORD one = 1;
    // Only the call with SPIF_SENDCHANGE logs "WM_SETTINGCHANGE sent". The call with flags 0 only
    // repaints.
    EXPECT_TRUE(SystemParametersInfoA(SPI_SETDESKPATTERN, 1, &one, SPIF_SENDCHANGE));
    EXPECT_TRUE(SystemParametersInfoA(SPI_SETDESKPATTERN, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, nullptr, SPIF_SENDCHANGE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SPI_VALUE));
    const std::string shown = status(*m);
    EXPECT_NE(shown.find("display changes:\n"
                         "  SystemParametersInfo SPI_SETDESKPATTERN: desktop repainted; WM_SETTINGCHANGE sent\n"
                         "  SystemParametersInfo SPI_SETDESKPATTERN: desktop repainted\n"),
              std::string::npos)
        << shown;
}

} // namespace
} // namespace winapi
