// The tuning window: its tabs, the tab it remembers, Windows NT's
// differences and the buttons to other tools.
#include "app/tuning/TuningFixture.h"
#include "tuning/FsTemplateFrame.h"
#include "tuning/IconCacheFrame.h"
#include "tuning/TuningFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kivora {
namespace {

// Adds to the fixture a way to tell which tab frame is in front.
class TunixTest : public testing::TuningFixture {
protected:
    // The frame in front: the last of the window's frames in stacking order
    // that is shown.
    QWidget* frontFrame(tunix& window)
    {
        QWidget* front = nullptr;
        // Children come in stacking order and the last visible one wins; isVisibleTo measures
        // against the window, so this works although the test never shows the window.
        for (QObject* child : window.children()) {
            auto* frame = qobject_cast<tuning::TuningFrame*>(child);
            if (frame && frame->isVisibleTo(&window))
                front = frame;
        }
        return front;
    }
};

TEST_F(TunixTest, RemembersTheLastTab)
{
    machine();
    // No [tunix] section: the first tab.
    tunix& first = open();
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Custumize"));
    EXPECT_EQ(first.TabStrip1->currentIndex(), 0);
    EXPECT_EQ(frontFrame(first), first.Frame1[0]);
    // Tab 4 is saved under the key "oo"; keys below maps each tab index 0 to 4 to its saved key.
    first.TabStrip1->setCurrentIndex(4);
    EXPECT_EQ(frontFrame(first), first.Frame1[4]);
    close();
    EXPECT_EQ(ReadIni("tunix", "open"), "oo");

    const char* keys[] = {"dc", "fs", "tf", "ic", "oo"};
    for (int tab = 0; tab < 5; ++tab) {
        WriteIni("tunix", "open", keys[tab]);
        tunix& window = open();
        EXPECT_EQ(window.TabStrip1->currentIndex(), tab) << keys[tab];
        EXPECT_EQ(frontFrame(window), window.Frame1[tab]) << keys[tab];
        // Each open() replaces window_, destroying the window from the previous pass.
        window.close(); // the close box saves too
        EXPECT_EQ(ReadIni("tunix", "open"), keys[tab]);
    }
    // A key that matches no tab falls back to the first tab.
    WriteIni("tunix", "open", "zz");
    EXPECT_EQ(open().TabStrip1->currentIndex(), 0);
}

TEST_F(TunixTest, WindowsNtDisablesTheFileSystemTab)
{
    struct Case {
        const char* os;
        QString label;
        QString secondTab;
        bool fileSystem;
    };
    const Case cases[] = {
        {"win98", QStringLiteral("Running on Win95 or later"), QStringLiteral("File System"), true},
        {"nt4", QStringLiteral("Running on WindowsNT"), QStringLiteral("Unsupported NT"), false},
    };
    for (const Case& c : cases) {
        // machine() builds a machine only when none exists, so it is dropped first to get one for
        // this case's system.
        machine_.reset();
        machine(c.os);
        tunix& window = openOnTab(1);
        EXPECT_EQ(window.Label1->text(), c.label) << c.os;
        EXPECT_EQ(window.TabStrip1->tabText(1), c.secondTab) << c.os;
        // On NT the frame is disabled yet still brought to the front when its tab is chosen.
        EXPECT_EQ(window.Frame1[1]->isEnabled(), c.fileSystem) << c.os;
        EXPECT_EQ(frontFrame(window), window.Frame1[1]) << c.os;
        // NT has no templates: nothing to show, and no "err" either.
        EXPECT_EQ(window.fileSystem->tpname->count() > 0, c.fileSystem) << c.os;
        for (int tab : {0, 2, 3, 4})
            EXPECT_TRUE(window.Frame1[tab]->isEnabled()) << c.os << tab;
        // The window is dropped before the next pass replaces the machine it was opened on.
        window_.reset();
    }
}

TEST_F(TunixTest, ToolsWithoutTheirWindowsAreGreyed)
{
    tunix& window = open();
    // With empty links every tool button is disabled.
    for (QPushButton* button : window.OtherOP)
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(window.Command1->isEnabled());
    const QStringList captions = {QStringLiteral("WallParper align"), QStringLiteral("Back Color"),
                                  QStringLiteral("Save Setting"), QStringLiteral("NetScapebackup"),
                                  QStringLiteral("OutlookEx backup")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.OtherOP[i]->text(), captions[i]);
}

TEST_F(TunixTest, ToolsOpenTheirWindowsOwnedByThisOne)
{
    std::vector<std::pair<int, QWidget*>> opened;
    int about = 0;
    TunixLinks links;
    links.about = [&] { ++about; };
    // The index is captured by value because it is record's own parameter, gone once record
    // returns; opened is captured by reference so all five lambdas fill the same vector.
    auto record = [&](int index) { return [&, index](QWidget* owner) { opened.emplace_back(index, owner); }; };
    links.wallpaper = record(0);
    links.colours = record(1);
    links.snapshots = record(2);
    links.netscape = record(3);
    links.outlookExpress = record(4);
    tunix& window = open(links);
    for (QPushButton* button : window.OtherOP) {
        EXPECT_TRUE(button->isEnabled());
        button->click();
    }
    window.Command1->click();
    // The about button is counted on its own, so exactly the five tool buttons add to opened.
    ASSERT_EQ(opened.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(opened[i], std::make_pair(i, static_cast<QWidget*>(&window)));
    EXPECT_EQ(about, 1);
}

// The mail tools hide this window while their own is up; the window comes
// back, still open, when they close.
TEST_F(TunixTest, MailToolHidesTheWindowAndBringsItBack)
{
    bool hiddenMeanwhile = false;
    TunixLinks links;
    links.netscape = [&](QWidget* owner) {
        // Checked at call time: the tuning window must already be hidden when the tool starts.
        hiddenMeanwhile = !owner->isVisible();
        QDialog tool(owner);
        // The tool's modal loop is closed after 20 ms, so the nested exec returns without the test
        // touching it.
        QTimer::singleShot(20, &tool, &QDialog::accept);
        tool.exec();
    };
    tunix& window = open(links);
    window.TabStrip1->setCurrentIndex(4);
    int clicks = 0;
    QTimer poll;
    // Ticks while the window is hidden (the tool is up) are skipped, so exactly two clicks land:
    // OtherOP[3] starts the tool, and once the window shows again Command2 ends window.exec().
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.isVisible())
            return;
        // First showing: the tool; second showing (back again): CLOSE.
        (clicks++ == 0 ? window.OtherOP[3] : window.Command2)->click();
    });
    poll.start(30);
    window.exec();
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_EQ(clicks, 2);
    // The mail tab, 4, is saved as "oo" when the window closes.
    EXPECT_EQ(ReadIni("tunix", "open"), "oo");
}

TEST_F(TunixTest, NewEntryShowsTheToolsAndKeepsTheFileSystemTab)
{
    tunix& window = openOnTab(1);
    // This button on the file system frame brings the tools frame (Frame1[4]) to the front without
    // moving the tab strip off tab 1.
    window.fileSystem->Command3->click();
    EXPECT_EQ(frontFrame(window), window.Frame1[4]);
    EXPECT_EQ(window.TabStrip1->currentIndex(), 1);
}

TEST_F(TunixTest, ValuesAreReadAgainWhenATabIsChosen)
{
    tunix& window = openOnTab(3);
    QLineEdit* field = window.iconCache->newent[0];
    field->setText(QStringLiteral("123"));
    window.TabStrip1->setCurrentIndex(0);
    window.TabStrip1->setCurrentIndex(3);
    // The typed 123 is discarded: choosing the tab again reloads the field, which reads 500.
    EXPECT_EQ(field->text(), QStringLiteral("500"));
}

} // namespace
} // namespace kivora
