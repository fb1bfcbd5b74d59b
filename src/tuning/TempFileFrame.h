#pragma once
// The temporary-file tab: the folder for temporary files and whether it is
// emptied at every start of the computer (TempFolderSetting.h).
#include "tuning/TuningFrame.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kivora::tuning {

class TempFileFrame : public TuningFrame {
    Q_OBJECT
public:
    // `backupRoot` is the main window's backup root, which must not be emptied.
    TempFileFrame(QWidget* window, std::string backupRoot);

    // Shows the temporary folder Windows reports and whether it is emptied
    // at each start now.
    void load();
    // Applies the folder and the check box (the Click of tfok).
    void Tmpfile();

    QLabel* tflabel = nullptr;
    QLineEdit* Temppath = nullptr;
    QCheckBox* ctemp = nullptr;
    QPushButton* tfok = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Temppath_Click();
    void tell(const QString& text);

    std::string backupRoot_;
};

} // namespace kivora::tuning
