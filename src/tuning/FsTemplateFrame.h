#pragma once
// The file-system tab: the file-system templates of Windows 95/98, named
// sets of a name-cache and a path-cache size under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Windows\CurrentVersion\FS Templates", whose default
// value names the current one. OK writes the chosen template's two numbers
// and makes it the current one.
#include "tuning/TuningFrame.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kivora::tuning {

inline constexpr char kFsTemplatesKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\FS Templates";

class FsTemplateFrame : public TuningFrame {
    Q_OBJECT
public:
    explicit FsTemplateFrame(QWidget* window);

    // Loads the list and the current template (false), or saves the chosen
    // template (true). Values that are missing show as empty fields; only
    // fields that hold a number are written, and only into a template that
    // exists.
    void Filesys(bool save);
    // Shows the chosen template's two numbers.
    void tpname_Click();

    std::array<QLabel*, 3> fslabel{};
    QComboBox* tpname = nullptr;
    QLineEdit* Namecache = nullptr;
    QLineEdit* Pathcache = nullptr;
    QPushButton* fsok = nullptr;
    QPushButton* Command3 = nullptr; // New Entry

private:
    void load();
    void save();
};

} // namespace kivora::tuning
