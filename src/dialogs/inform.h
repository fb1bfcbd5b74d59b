#pragma once
// The information window: six facts about the registry and Windows (the
// last backup, the last registry rebuild, the sizes of USER.DAT and
// SYSTEM.DAT, the number of INI files in the Windows directory, the Windows
// version), filled once when it opens. Row names and the button follow the
// language setting; the caption stays "KIVORA".
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace kivora {

class inform : public QDialog {
    Q_OBJECT
public:
    explicit inform(QWidget* owner);

    std::array<QLabel*, 6> Label1{}; // row names
    std::array<QLabel*, 6> Label2{}; // row values, "***" until known
    QPushButton* Command1 = nullptr; // OK

private:
    void Ldinform();
};

} // namespace kivora
