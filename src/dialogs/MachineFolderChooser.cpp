/*
 * Builds the folder chooser as a tree whose top level holds one item per drive letter from A to Z
 * whose root reports as a directory. Each item stores its full Windows path under kPathRole, so
 * the answer is simply the path stored on the current item. Children are created only when an item
 * is first expanded, and kFilledRole marks the items already filled. Every item starts with an
 * expand indicator, which filling removes when it finds no sub-folders.
 */
#include "dialogs/MachineFolderChooser.h"

#include "platform/CodePageText.h"
#include "platform/QtText.h"
#include "platform/WindowsPath.h"
#include "winsim/api/Files.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kivora {
namespace {

// Item data slots: the item's full path, and whether its sub-folders have already been listed.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

// The sub-folders of a folder, hidden and system ones included, by name.
std::vector<std::string> subFolders(const std::string& folder)
{
    std::vector<std::string> names;
    const auto mask = winapi::FILE_ATTRIBUTE_DIRECTORY | winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM;
    for (const auto& entry : winapi::FindFiles(JoinPath(folder, "*.*"), mask)) {
        // Skipping "." and ".." keeps the tree from looping back to the folder itself or to its
        // parent.
        if ((entry.attributes & winapi::FILE_ATTRIBUTE_DIRECTORY) && entry.name != "." && entry.name != "..")
            names.push_back(entry.name);
    }
    // Case-insensitive order, so "data" and "Docs" sort as a user expects.
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

} // namespace

MachineFolderChooser::MachineFolderChooser(QWidget* owner, const QString& title) : QDialog(owner)
{
    setObjectName(QStringLiteral("BrowseForFolder"));
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    folders = new QTreeWidget(this);
    folders->setObjectName(QStringLiteral("folders"));
    folders->setHeaderHidden(true);
    layout->addWidget(folders);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(folders, &QTreeWidget::itemExpanded, this, &MachineFolderChooser::fillChildren);
    resize(320, 360);
    addDrives();
}

void MachineFolderChooser::addDrives()
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        // A letter counts only when its root answers attributes with the directory bit; an unused
        // letter gets INVALID_FILE_ATTRIBUTES and is skipped.
        const auto attributes = winapi::GetFileAttributesA(root.c_str());
        if (attributes == winapi::INVALID_FILE_ATTRIBUTES || !(attributes & winapi::FILE_ATTRIBUTE_DIRECTORY))
            continue;
        auto* item = new QTreeWidgetItem(folders, {ToQt(root)});
        item->setData(0, kPathRole, ToQt(root));
        // The indicator is shown before the drive is read, so every drive can be opened;
        // fillChildren takes it away if the drive has no folders.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

// Folders are listed when their parent is first opened.
void MachineFolderChooser::fillChildren(QTreeWidgetItem* item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    // Marked before listing, so collapsing and reopening the item never adds a second set of
    // children.
    item->setData(0, kFilledRole, true);
    const std::string folder = FromQt(item->data(0, kPathRole).toString());
    for (const auto& name : subFolders(folder)) {
        auto* child = new QTreeWidgetItem(item, {ToQt(name)});
        // Each child keeps its parent's path joined with its name, so chosenFolder never has to
        // walk up the tree.
        child->setData(0, kPathRole, ToQt(JoinPath(folder, name)));
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

std::optional<std::string> MachineFolderChooser::chosenFolder() const
{
    // OK pressed before any item is clicked gives nullopt rather than a folder.
    const QTreeWidgetItem* item = folders->currentItem();
    if (!item)
        return std::nullopt;
    return FromQt(item->data(0, kPathRole).toString());
}

} // namespace kivora
