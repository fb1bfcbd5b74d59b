#pragma once
// The screen colour window: proposes a desktop colour that matches the
// wallpaper (WallpaperSampler.h), over the whole picture or one third of it,
// lighter or darker by the scroll bar, and makes it the desktop colour
// (Back) or the inactive title bars' colour (Title), both for the running
// session and in the registry. All texts are fixed, whatever the language
// setting.
#include "desktop/WallpaperSampler.h"

#include <QDialog>
#include <QImage>

#include <string>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace kivora {

class frmscr : public QDialog {
    Q_OBJECT
public:
    // `random` as for WallpaperSampler (tests give their own).
    explicit frmscr(QWidget* owner, std::function<double()> random = {});

    // The plain average shown last and the colour text that Back and Title store.
    const desktop::Rgb& average() const { return average_; }
    const std::string& colourText() const { return colourText_; }
    int step() const { return step_; }
    // True while the proposal is the current desktop colour, for want of samples.
    bool proposesCurrentColour() const { return proposesCurrent_; }

    void Command8_Click(); // All area
    void selarea(int area);
    void VScroll1_Change();
    void Command2_Click(); // Back
    void Command3_Click(); // Title

    QLabel* picdum = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* test = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;

private:
    QImage loadWallpaper();
    void propose(const std::optional<desktop::Rgb>& sampled);
    void showColour(const desktop::Rgb& colour);
    void apply(const char* registryValue, int element);

    std::function<double()> random_;
    int step_ = 20;
    bool proposesCurrent_ = false;
    desktop::Rgb average_;
    std::string colourText_;
    QColor shown_;
};

} // namespace kivora
