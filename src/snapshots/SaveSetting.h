#pragma once
// The snapshot window: lists the functions of the current function file
// ("funcdate.ssd" in the program folder, or another .ssd opened through
// File > Open), and saves the chosen one as a .reg snapshot with O K.
//
// While the window exists the function file is the current INI file; the
// file that was current before is current again when it closes. Its texts
// are fixed English.
#include "platform/Module_ini.h"

#include <QDialog>

#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace kivora {

class SaveSetting : public QDialog {
    Q_OBJECT
public:
    // `version` is the program's "major.minor.revision", for the about box.
    SaveSetting(QWidget* owner, std::string version);
    ~SaveSetting() override;

    // Fills SettingList from the current function file and selects the
    // first function.
    void loadfunc();

    QMenuBar* menuBar = nullptr;
    QMenu* fl = nullptr;
    QAction* opn = nullptr;
    QMenu* hp = nullptr;
    QAction* hlp = nullptr;
    QAction* abt = nullptr;
    QComboBox* SettingList = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Sfilename = nullptr;
    QLineEdit* sdirctory = nullptr;
    QGroupBox* ACTframe = nullptr;
    QCheckBox* od = nullptr;
    QCheckBox* msbp = nullptr;
    QCheckBox* sdialog = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void SettingList_Click();
    void sdirctory_Click();
    void Command1_Click();
    void opn_Click();
    void hlp_Click();
    // The function file or snapshot file the user chooses; nullopt on Cancel.
    std::optional<std::string> askFunctionFile();
    std::optional<std::string> askSnapshotFile(const std::string& folder, const std::string& fileName);
    void abt_Click();
    // The window that shows the program's own message box: the main window.
    QWidget* mainWindow();

    CurrentIniScope functionFile_;
    std::string version_;
};

} // namespace kivora
