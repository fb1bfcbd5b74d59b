#include "tuning/TuningFrame.h"

#include "forms/FormKit.h"

namespace kivora::tuning {

QFont CaptionFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(8.25);
    return font;
}

TuningFrame::TuningFrame(QWidget* window, int index, const QString& caption) : QGroupBox(caption, window)
{
    forms::Place(this, forms::ArrayName(u"Frame1", index), {kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight});
    // Opaque, so that the frame in front covers the ones behind it.
    setAutoFillBackground(true);
    setFont(CaptionFont());
}

} // namespace kivora::tuning
