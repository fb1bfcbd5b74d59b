// The icon cache tab: "Max Cached Icons", kept by Windows as text.
#include "app/tuning/TuningFixture.h"
#include "tuning/IconCacheFrame.h"
#include "winsim/api/Registry.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace kivora {
namespace {

using tuning::kExplorerKey;
using tuning::kMaxCachedIcons;
constexpr auto kHklm = winapi::HKEY_LOCAL_MACHINE;

// Each test opens the tuning window on tab 3, the icon cache tab.
class IconCacheTest : public testing::TuningFixture {
protected:
    tuning::IconCacheFrame& frame() { return *openOnTab(3).iconCache; }
};

// The fresh machine shows 500. "2048 icons" is stored as just its leading digits, as a string
// (type code "1"), and a new window shows it.
TEST_F(IconCacheTest, TextRoundTrip)
{
    tuning::IconCacheFrame& ic = frame();
    EXPECT_EQ(ic.newent[0]->text(), QStringLiteral("500"));
    ic.newent[0]->setText(QStringLiteral("2048 icons"));
    ic.Command4->click();
    EXPECT_EQ(RegGetType(kHklm, kExplorerKey, kMaxCachedIcons), "1");
    EXPECT_EQ(RegGetString(kHklm, kExplorerKey, kMaxCachedIcons), "2048");
    close();
    EXPECT_EQ(frame().newent[0]->text(), QStringLiteral("2048"));
}

// Command5 throws away the typed 9 and reads the stored 500 again.
TEST_F(IconCacheTest, CancelShowsTheStoredValueAgain)
{
    tuning::IconCacheFrame& ic = frame();
    ic.newent[0]->setText(QStringLiteral("9"));
    ic.Command5->click();
    EXPECT_EQ(ic.newent[0]->text(), QStringLiteral("500"));
}

// For each case the machine is prepared, then the test checks what the field shows, types into it,
// presses OK, and checks the stored string, its type and how many messages were shown.
TEST_F(IconCacheTest, WhatIsStoredAndWhatOkWrites)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString shown;
        QString typed;
        std::string storedAfter; // "err": nothing there
        bool refused;
    };
    // An empty field over a missing value writes nothing. A deleted Explorer key is created again.
    // A DWORD is shown as its number and written back as a string. Text and 4294967296 (one above
    // the DWORD range) are refused with one message, leaving 500.
    const Case cases[] = {
        {"missing value, empty field", [] { RegDeleteValue(kHklm, kExplorerKey, kMaxCachedIcons); }, QString(),
         QString(), "err", false},
        {"missing key is made", [] { winapi::RegDeleteKeyA(kHklm, kExplorerKey); }, QString(), QStringLiteral("800"),
         "800", false},
        {"a number kept as a DWORD", [] { RegSetDword(kHklm, kExplorerKey, kMaxCachedIcons, 3000); },
         QStringLiteral("3000"), QStringLiteral("3000"), "3000", false},
        {"not a number", [] {}, QStringLiteral("500"), QStringLiteral("lots"), "500", true},
        {"too large", [] {}, QStringLiteral("500"), QStringLiteral("4294967296"), "500", true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh machine, so a deleted key or a changed value does not carry into
        // the next case.
        machine_.reset();
        machine();
        c.prepare();
        tuning::IconCacheFrame& ic = frame();
        EXPECT_EQ(ic.newent[0]->text(), c.shown) << c.what;
        ic.newent[0]->setText(c.typed);
        ic.Command4->click();
        EXPECT_EQ(RegGetString(kHklm, kExplorerKey, kMaxCachedIcons), c.storedAfter) << c.what;
        // The type is checked only when a value exists; "err" means nothing is there.
        if (c.storedAfter != "err") {
            EXPECT_EQ(RegGetType(kHklm, kExplorerKey, kMaxCachedIcons), "1") << c.what;
        }
        EXPECT_EQ(dialogs_.messages.size(), c.refused ? 1u : 0u) << c.what;
        dialogs_.messages.clear();
        // The window is dropped, so the next frame() opens a new one on the new machine.
        window_.reset();
    }
}

} // namespace
} // namespace kivora
