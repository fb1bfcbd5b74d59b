// The folder chooser lists the machine's drives and folders and answers a
// Windows path of the machine.
#include "dialogs/MachineFolderChooser.h"
#include "winsim/TestMachine.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kivora {
namespace {

// Returns the first direct child of parent whose column-0 text equals name exactly, or nullptr
// when none does. It looks one level down only, so reaching a deeper folder takes one call per
// level.
QTreeWidgetItem* child(QTreeWidgetItem* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    }
    return nullptr;
}

TEST(MachineFolderChooserTest, AnswersTheChosenFoldersWindowsPath)
{
    // The machine is created before the chooser, so the chooser built next already lists that
    // machine's single drive.
    winsim::testing::TestMachine machine("win98", "en");
    MachineFolderChooser chooser(nullptr, QStringLiteral("Select BuckUp Directory"));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select BuckUp Directory"));
    // Nothing is chosen until an item becomes current, so the answer starts empty.
    EXPECT_FALSE(chooser.chosenFolder().has_value());
    ASSERT_EQ(chooser.folders->topLevelItemCount(), 1);
    QTreeWidgetItem* drive = chooser.folders->topLevelItem(0);
    EXPECT_EQ(drive->text(0), QStringLiteral("C:\\"));
    // Each level is expanded before its children are searched, as a user would open it.
    drive->setExpanded(true);
    QTreeWidgetItem* windows = child(drive, QStringLiteral("WINDOWS"));
    ASSERT_NE(windows, nullptr);
    windows->setExpanded(true);
    QTreeWidgetItem* system = child(windows, QStringLiteral("SYSTEM"));
    ASSERT_NE(system, nullptr);
    chooser.folders->setCurrentItem(system);
    // The answer is the drive text "C:\" followed by WINDOWS and SYSTEM joined with backslashes,
    // with no doubled separator after the drive.
    EXPECT_EQ(chooser.chosenFolder(), std::optional<std::string>("C:\\WINDOWS\\SYSTEM"));
    chooser.folders->setCurrentItem(drive);
    // Choosing the drive itself answers just its text, trailing backslash kept.
    EXPECT_EQ(chooser.chosenFolder(), std::optional<std::string>("C:\\"));
    // Files are not offered.
    EXPECT_EQ(child(drive, QStringLiteral("AUTOEXEC.BAT")), nullptr);
}

} // namespace
} // namespace kivora
