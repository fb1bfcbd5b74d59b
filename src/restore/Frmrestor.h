#pragma once
// The restore window: the files of one backup set, each with a check box;
// OK prepares putting the ticked ones back at the next start (RestoreBatch.h,
// RestoreSchedule.h) and offers to restart at once. Its texts are English
// and fixed.
#include <QDialog>

#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace kivora {

class Frmrestor : public QDialog {
    Q_OBJECT
public:
    explicit Frmrestor(QWidget* owner);

    // Fills bkdlabel and restorList from the set folder in the window's Tag.
    void listset();

    QLabel* bkdlabel = nullptr;
    QListWidget* restorList = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void Command1Click();
    // What the user must hear about a step that did not work.
    void tell(const QString& text);

    QWidget* owner_;
};

// Opens the restore window on a set folder, modal over the main window
// (the "Restor" item of the list of sets' pop-up menu).
void OpenRestoreWindow(QWidget* mainWindow, const std::string& setFolder);

} // namespace kivora
