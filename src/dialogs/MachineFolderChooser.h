#pragma once
// The folder chooser of the shell, over the machine's drives: a tree of the
// folders of every drive, opened a level at a time, that answers the chosen
// folder's Windows path.
#include <QDialog>

#include <optional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace kivora {

class MachineFolderChooser : public QDialog {
    Q_OBJECT
public:
    MachineFolderChooser(QWidget* owner, const QString& title);
    // The chosen folder; nullopt when nothing is selected.
    std::optional<std::string> chosenFolder() const;

    QTreeWidget* folders = nullptr;

private:
    void addDrives();
    void fillChildren(QTreeWidgetItem* item);
};

} // namespace kivora
