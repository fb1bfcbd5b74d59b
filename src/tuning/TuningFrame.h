#pragma once
// One tab's frame of the tuning window: a captioned frame that stands at
// the same place as the others and hides them when it is brought to the front.
#include <QGroupBox>

namespace kivora::tuning {

// The frames' place in the window, in twips.
inline constexpr int kFrameLeft = 120;
inline constexpr int kFrameTop = 450;
inline constexpr int kFrameWidth = 4530;
inline constexpr int kFrameHeight = 2040;

// Arial 8.25 pt, or the narrowest stand-in the host has.
QFont CaptionFont();

class TuningFrame : public QGroupBox {
    Q_OBJECT
public:
    TuningFrame(QWidget* window, int index, const QString& caption);
};

} // namespace kivora::tuning
