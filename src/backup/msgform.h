#pragma once
// The completion message window: tells the user that the backup has
// finished and closes itself after five seconds. It also carries the hidden
// menu `dumy`, whose items are the pop-up menu of the main window's list of
// backup sets: open a set's folder, restore from it, delete it.
#include <QDialog>
#include <QTimer>

#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QPushButton;

namespace kivora {

class msgform : public QDialog {
    Q_OBJECT
public:
    explicit msgform(QWidget* owner);

    // What the menu items act on: the backup root and the selected entry of
    // the list of backup sets (code-page bytes, "" when none is selected).
    // `refreshList` rebuilds the list after a deletion; `openRestore` opens
    // the restore window for a set path (none: "Restor" is greyed).
    void setSelection(const std::string& backupRoot, const std::string& selectedEntry,
                      std::function<void()> refreshList, std::function<void(const std::string&)> openRestore = {});
    std::string selectedSetPath() const;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer Timer1;
    QMenu* dumy = nullptr;
    QAction* opn = nullptr;
    QAction* rest = nullptr;
    QAction* del = nullptr;

private:
    void opnClick();
    void restClick();
    void delClick();

    QWidget* owner_;
    std::string backupRoot_;
    std::string selectedEntry_;
    std::function<void()> refreshList_;
    std::function<void(const std::string&)> openRestore_;
};

// The pop-up menu of the main window's list of backup sets (Open, Restor,
// Del) at a screen position, acting on `selectedEntry` (the list's selected
// text, "" for none). `refreshList` runs after a set has been deleted;
// `openRestore` opens the restore window for a set path.
void PopupBackupSetMenu(QWidget* mainWindow, const QPoint& globalPosition, const std::string& backupRoot,
                        const QString& selectedEntry, std::function<void()> refreshList,
                        std::function<void(const std::string&)> openRestore = {});

} // namespace kivora
