#pragma once
// The advertising banner of the main window (the frame CMframe): a picture,
// a caption whose colour changes every 3 seconds, and a link-styled label
// that opens a local page. Ten states; pictures and pages are files in the
// program folder, and a missing or unreadable picture keeps the one shown.
#include <QFrame>
#include <QTimer>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kivora {

class AdBanner : public QFrame {
    Q_OBJECT
public:
    explicit AdBanner(QWidget* parent);

    // One step of the banner (each tick of TimerCM).
    void SetCM();
    // The banner state 0 to 9, kept as text in the Tag of cmtext.
    int state() const;
    // The colour of the caption in a state.
    static QColor stateColour(int state);

    QGroupBox* CMframe1 = nullptr;
    QLabel* ImageCM = nullptr;
    QLabel* LabelCM = nullptr;
    QLabel* Labelhtm = nullptr;
    QLineEdit* cmtext = nullptr;
    QTimer TimerCM;

private:
    void Labelhtm_Click();
    void loadPicture(const char* fileName);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kivora
