// The program's tests run with a QApplication on the offscreen platform and
// with the program's timers sped up a hundredfold.
#include "platform/Timing.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kivora::SetTimeScale(0.01);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
