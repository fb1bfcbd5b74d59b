// The form kit: a window declared as a table of its controls gets them
// named, placed at its twips through the one rounding conversion, numbered
// for the language switch, with its menus; msgform is built with it.
#include "backup/msgform.h"
#include "forms/FormKit.h"
#include "platform/ControlProperties.h"
#include "platform/Texts.h"
#include "winsim/TestMachine.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <array>

namespace kivora {
namespace {

// A window as the next ones are written: its controls a table.
class SampleWindow : public QDialog {
public:
    // Rows give the field to fill, the object name, the rectangle in twips, the text and
    // optionally two numbers. The test reads those numbers back as the tag and tooltip-number
    // properties.
    SampleWindow()
    {
        setObjectName(QStringLiteral("SampleWindow"));
        // At 15 twips per pixel, 3015 x 1155 twips become the 201 x 77 pixels checked below.
        forms::SetClientSize(*this, 3015, 1155);
        // The test later finds each button under its row's name and equal to its field, so AddRows
        // stores each created button in the field its row names.
        forms::AddRows<QPushButton>(this, {
                                              {cmndBK, "cmndBK", {120, 120, 1095, 375}, "BackUp", "205", "205"},
                                              {Command1, "Command1", {1320, 120, 1095, 375}, "O K"},
                                          });
        // ArrayName gives the names Check(0) and Check(1). Each box sits 330 twips below the last,
        // so Check[1] is at 930 twips, which is 62 pixels.
        for (int i = 0; i < 2; ++i)
            Check[i] = forms::Add<QCheckBox>(this, forms::ArrayName(u"Check", i), {120, 600 + i * 330, 2000, 300},
                                             QStringLiteral("box"));
        auto* bar = new QMenuBar(this);
        // The trailing number is what ApplyLanguage looks up. "open" is given none and keeps its
        // text after the switch.
        file = forms::AddMenu(bar, u"el", QStringLiteral("File"), 101);
        end = forms::AddMenuItem(file, u"ed", QStringLiteral("End"), 103);
        // A popup menu is created on the window rather than on the bar.
        hidden = forms::AddPopupMenu(this, u"dumy", QStringLiteral("dumy"));
        open = forms::AddMenuItem(hidden, u"opn", QStringLiteral("Open"));
    }
    QPushButton* cmndBK = nullptr;
    QPushButton* Command1 = nullptr;
    std::array<QCheckBox*, 2> Check{};
    QMenu* file = nullptr;
    QAction* end = nullptr;
    QMenu* hidden = nullptr;
    QAction* open = nullptr;
};

TEST(FormKit, TwipsBecomePixelsRoundedAtTheMachinesTwipsPerPixel)
{
    winsim::testing::TestMachine machine("win98", "en"); // 15 twips per pixel
    struct Row {
        forms::Twips at;
        QRect pixels;
    } rows[] = {
        {{0, 120, 3015, 375}, QRect(0, 8, 201, 25)},
        {{7, 8, 22, 23}, QRect(0, 1, 1, 2)}, // 0.47, 0.53, 1.47, 1.53 pixels: rounded, not cut
        {{-8, -7, 0, 15}, QRect(-1, 0, 0, 1)},
    };
    // Negatives round to the nearest pixel as well: -8 twips is -0.53 px and becomes -1, while -7
    // is -0.47 and becomes 0.
    for (const auto& row : rows)
        EXPECT_EQ(forms::ToPixels(row.at), row.pixels) << row.at.left << "," << row.at.top;
    // An array member's name is the base name with its index in parentheses.
    EXPECT_EQ(forms::ArrayName(u"Fselect", 3), QStringLiteral("Fselect(3)"));
}

TEST(FormKit, AWindowDeclaredAsATableGetsItsNamesPlacesNumbersAndMenus)
{
    winsim::testing::TestMachine machine("win98", "ja");
    SampleWindow window;
    EXPECT_EQ(window.size(), QSize(201, 77));
    ASSERT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmndBK")), window.cmndBK);
    // {120, 120, 1095, 375} twips divided by 15 and rounded give 8, 8, 73, 25.
    EXPECT_EQ(window.cmndBK->geometry(), QRect(8, 8, 73, 25));
    EXPECT_EQ(window.cmndBK->property(kTagProperty).toString(), QStringLiteral("205"));
    EXPECT_EQ(window.cmndBK->property(kToolTipNumberProperty).toString(), QStringLiteral("205"));
    EXPECT_FALSE(window.Command1->property(kTagProperty).isValid()) << "no numbers: no properties";
    EXPECT_EQ(window.findChild<QCheckBox*>(QStringLiteral("Check(1)")), window.Check[1]);
    EXPECT_EQ(window.Check[1]->y(), 62); // 930 twips
    EXPECT_EQ(window.file->menuAction()->objectName(), QStringLiteral("elTitle"));

    // The language switch reads what the kit wrote.
    ApplyLanguage(window, 1000);
    // Number 205 is looked up for the Japanese machine and sets both the text and the tooltip.
    EXPECT_EQ(window.cmndBK->text(), QStringLiteral("バックアップ"));
    EXPECT_EQ(window.cmndBK->toolTip(), QStringLiteral("バックアップ"));
    EXPECT_EQ(window.Command1->text(), QStringLiteral("O K"));
    EXPECT_EQ(window.file->title(), QStringLiteral("ﾌｧｲﾙ"));
    EXPECT_EQ(window.end->text(), QStringLiteral("終了"));
    EXPECT_EQ(window.open->text(), QStringLiteral("Open")) << "an item without a number keeps its text";
}

TEST(FormKit, CompletionWindowAsDesigned)
{
    winsim::testing::TestMachine machine("win98", "ja");
    msgform form(nullptr);
    EXPECT_EQ(form.size(), QSize(201, 77)); // 3015 x 1155 twips
    EXPECT_EQ(form.Label2->geometry(), QRect(0, 8, 201, 25));
    EXPECT_EQ(form.Command1->geometry(), QRect(64, 40, 73, 25)); // centred below the text
    const auto items = form.dumy->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("opn"));
    // The popup holds three items; only the first and last are checked by name.
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("del"));
}

} // namespace
} // namespace kivora
