/*
 * Keeps one process-wide scale factor, read from KIVORA_TIME_SCALE on first use, and multiplies
 * designed intervals by it in ScaledInterval; ArmTimer and WaitWithEvents go through that, and
 * WaitRealTime alone ignores it.
 */
#include "platform/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>

namespace kivora {
namespace {

// A value of zero or below, or one atof cannot read (it gives 0), falls back to 1.0.
double initialScale()
{
    if (const char* env = std::getenv("KIVORA_TIME_SCALE")) {
        double value = std::atof(env);
        if (value > 0)
            return value;
    }
    return 1.0;
}

double& scaleValue()
{
    static double scale = initialScale();
    return scale;
}

} // namespace

int ScaledInterval(int milliseconds)
{
    double scaled = milliseconds * scaleValue();
    // At scale 0.01, 5000 ms becomes 50 and 50 ms becomes 0.5, raised to 1. Fractions are cut off:
    // 10 ms at 0.15 is 1.5, which becomes 1.
    return scaled < 1 ? 1 : static_cast<int>(scaled);
}

void SetTimeScale(double scale) { scaleValue() = scale > 0 ? scale : 1.0; }
double TimeScale() { return scaleValue(); }

void ArmTimer(QTimer& timer, int milliseconds)
{
    timer.setInterval(ScaledInterval(milliseconds));
    timer.start();
}

void LetEventsRun() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitWithEvents(int milliseconds)
{
    LetEventsRun();
    WaitRealTime(ScaledInterval(milliseconds));
    LetEventsRun();
}

void WaitRealTime(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Events are handled for at most 10 ms per pass and sleeps are kept to 10 ms slices, so events
    // keep flowing. The do-while runs once even for 0 ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = milliseconds - clock.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(10, left)));
    } while (clock.elapsed() < milliseconds);
}

} // namespace kivora
