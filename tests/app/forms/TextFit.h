#pragma once
// Whether a label shows all of its text: laid out as the label lays it out
// (its font, its alignment, its word wrap), the text must lie inside the
// label's rectangle, or some of it is cut off.
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace kivora::testing {

// Where the label draws its text, in the label's coordinates.
inline QRect TextRect(const QLabel& label)
{
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return label.fontMetrics().boundingRect(label.contentsRect(), flags, label.text());
}

inline ::testing::AssertionResult TextFitsLabel(const QLabel& label)
{
    const QRect room = label.contentsRect();
    const QRect needed = TextRect(label);
    if (room.contains(needed))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << label.objectName().toStdString() << " \"" << label.text().toStdString()
                                         << "\" needs " << needed.width() << "x" << needed.height() << " at "
                                         << needed.x() << "," << needed.y() << " in " << room.width() << "x"
                                         << room.height() << " (font " << label.font().family().toStdString() << " "
                                         << label.fontInfo().pixelSize() << " px)";
}

} // namespace kivora::testing
